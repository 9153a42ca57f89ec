#!/usr/bin/env bash
# Download speed and memory of our HTTP client against curl: a 200 MB tool file fetched from the
# reference support server on 127.0.0.1, three times each, alternating.
# Prints "download ratio: R" (our median time / curl's) and "download peak RSS MB: M" (how far
# our process's peak memory grew during a download). Goals: R <= 1.15, M <= 32.
#
# Run from the project root: bench/download/run.sh   (KX_BENCH_BUILD_DIR picks another build folder)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${KX_BENCH_BUILD_DIR:-build}
runs=3
size_mb=200

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
elif ! grep -q 'bench/download/' "$build/build.ninja"; then
  cmake -S . -B "$build" >/dev/null   # a build folder configured before the benchmark moved
fi
cmake --build "$build" --target kx_support_server kx_download_bench -- -j2 >/dev/null

server_bin="$build/src/support_server/kx_support_server"
bench_bin="$build/bench/download/kx_download_bench"
command -v curl >/dev/null || { echo "curl is missing (scripts/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

catalogue="$work/catalogue"
mkdir -p "$catalogue/program" "$catalogue/tools/AwerayRemote2" "$work/out"
echo "1.4" >"$catalogue/version.txt"
printf 'program' >"$catalogue/program/KXRemote"
head -c "${size_mb}M" /dev/urandom >"$catalogue/tools/AwerayRemote2/bench.bin"

"$server_bin" --catalogue "$catalogue" --port 0 --log "$work/server.log" >"$work/server.out" &
server_pid=$!
base=""
for _ in $(seq 200); do
  line=$(head -n 1 "$work/server.out" 2>/dev/null || true)
  if [ -n "$line" ]; then base=${line#listening on }; break; fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$base" ] || { echo "the support server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# The key goes through a file, not the command line, so it does not show in the process list.
printf 'WebAPIKey: %s\n' "${KXREMOTE_WEBAPI_KEY:-MOA-KVTB-3817#-R52Q9046!!}" >"$work/headers"
reply=$(curl -s --fail -H @"$work/headers" -H 'Content-Type: application/x-www-form-urlencoded' \
  --data 'field1=test&TYPE=AwerayRemote2' "$base/CS/api/Remote/GetAppFiles")
url=$(sed -n 's/.*"UrlsStr":"\([^"\\]*\)".*/\1/p' <<<"$reply")
[ -n "$url" ] || { echo "no download address in the reply: $reply" >&2; exit 1; }

median() { sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }

run_ours() {
  local result growth
  if ! result=$(QT_QPA_PLATFORM=offscreen "$bench_bin" "$url" "$work/out/ours.bin" 2>"$work/bench.err"); then
    cat "$work/bench.err" >&2
    exit 1
  fi
  cmp -s "$work/out/ours.bin" "$served" || { echo "run $i: our download differs from the served file" >&2; exit 1; }
  ours+=("$(sed -n 's/^seconds: //p' <<<"$result")")
  growth=$(sed -n 's/^rss growth kb: //p' <<<"$result")
  growths+=("$growth")
  [ "$growth" -gt "$peak_kb" ] && peak_kb=$growth
  return 0
}
run_curl() {
  theirs+=("$(curl -s --fail -o "$work/out/curl.bin" -w '%{time_total}' "$url")")
  cmp -s "$work/out/curl.bin" "$served" || { echo "run $i: curl's download differs from the served file" >&2; exit 1; }
}

served="$catalogue/tools/AwerayRemote2/bench.bin"
ours=()
theirs=()
growths=()
peak_kb=0
for i in $(seq "$runs"); do
  rm -f "$work/out/ours.bin" "$work/out/curl.bin"
  # Alternate who goes first, so neither always meets the other's leftovers in the page cache.
  if (( i % 2 )); then run_ours; run_curl; else run_curl; run_ours; fi
  echo "run $i: ours ${ours[-1]}s (peak +${growths[-1]} KB), curl ${theirs[-1]}s"
done

our_median=$(printf '%s\n' "${ours[@]}" | median)
curl_median=$(printf '%s\n' "${theirs[@]}" | median)
awk -v o="$our_median" -v c="$curl_median" 'BEGIN { printf "download ratio: %.3f\n", o / c }'
awk -v k="$peak_kb" 'BEGIN { printf "download peak RSS MB: %.1f\n", k / 1024 }'
awk -v o="$our_median" -v c="$curl_median" -v k="$peak_kb" 'BEGIN {
  met = (o / c <= 1.15 && k / 1024 <= 32) ? "met" : "missed"
  print "goals (ratio <= 1.15, peak RSS <= 32 MB): " met
}'
