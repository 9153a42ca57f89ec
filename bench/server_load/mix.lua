-- wrk script: every connection walks through the web API calls and the file downloads of the
-- catalogue in turn. Each downloaded body is compared with the catalogue's bytes; a status other
-- than 200 or a body that differs counts as an error.
-- Needs the environment: KX_LOAD_PATHS (a file listing "GET path local-file", "POST path body"
-- lines) and KX_LOAD_KEY (the WebAPIKey).

local requests = {}
local expected = {} -- body length -> list of file contents of that length
local threads = {}
local counter = 0

local function readAll(path)
  local f = assert(io.open(path, "rb"))
  local data = f:read("*a")
  f:close()
  return data
end

local function loadPlan()
  local key = os.getenv("KX_LOAD_KEY")
  for line in io.lines(os.getenv("KX_LOAD_PATHS")) do
    local method, path, rest = line:match("^(%S+) (%S+) ?(.*)$")
    if method == "GET" then
      table.insert(requests, wrk.format("GET", path))
      if rest ~= "-" then -- a catalogue file: its bytes are what must arrive
        local data = readAll(rest)
        expected[#data] = expected[#data] or {}
        table.insert(expected[#data], data)
      end
    elseif method == "POST" then
      table.insert(requests, wrk.format("POST", path, {
        ["WebAPIKey"] = key,
        ["Content-Type"] = "application/x-www-form-urlencoded",
      }, rest))
    end
  end
end

function setup(thread)
  thread:set("id", counter)
  counter = counter + 1
  table.insert(threads, thread)
end

function init(args)
  loadPlan()
  bad = 0
  checked = 0
  index = id -- threads start at different places in the plan
end

function request()
  index = index % #requests + 1
  return requests[index]
end

function response(status, headers, body)
  if status ~= 200 then
    bad = bad + 1
    return
  end
  local kind = headers["Content-Type"] or ""
  if kind:find("octet%-stream") then
    checked = checked + 1
    local same = false
    for _, data in ipairs(expected[#body] or {}) do
      if data == body then
        same = true
        break
      end
    end
    if not same then
      bad = bad + 1
    end
  end
end

function done(summary, latency, requests)
  local bad, checked = 0, 0
  for _, thread in ipairs(threads) do
    bad = bad + thread:get("bad")
    checked = checked + thread:get("checked")
  end
  local e = summary.errors
  local errors = e.connect + e.read + e.write + e.timeout + bad
  io.write(string.format("requests: %d\n", summary.requests))
  io.write(string.format("bodies checked: %d\n", checked))
  io.write(string.format("socket errors: connect %d, read %d, write %d, timeout %d; bad replies: %d\n",
    e.connect, e.read, e.write, e.timeout, bad))
  io.write(string.format("server requests per second: %.0f\n", summary.requests / (summary.duration / 1e6)))
  io.write(string.format("server errors: %d\n", errors))
  io.write(string.format("server p99 ms: %.2f\n", latency:percentile(99.0) / 1000))
end
