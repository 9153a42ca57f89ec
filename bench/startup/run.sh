#!/usr/bin/env bash
# Start-up time of KXRemote until its main window is shown (offscreen, against the reference
# support server on 127.0.0.1), against a bare Qt Widgets program showing an empty window; ten
# runs each, alternating. A probe preloaded into both ends each process once its first window
# has been exposed and painted, so each run measures process start to shown window.
# Prints "launcher start ratio: R" (median KXRemote time / median bare time; goal R <= 1.5) and
# "launcher start ms: T" (median KXRemote time).
#
# Run from the project root: bench/startup/run.sh [runs]   (KX_BENCH_BUILD_DIR picks another build folder)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${KX_BENCH_BUILD_DIR:-build}
runs=${1:-10}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
elif ! grep -q kx_startup_probe "$build/build.ninja"; then
  cmake -S . -B "$build" >/dev/null   # a build folder configured before this benchmark existed
fi
log=$(mktemp)
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work" "$log"
}
trap cleanup EXIT
cmake --build "$build" --target KXRemote kx_support_server kx_startup_bare kx_startup_probe -- -j2 >"$log" 2>&1 \
  || { cat "$log" >&2; exit 1; }

launcher="$build/src/launcher/KXRemote"
bare="$build/bench/startup/kx_startup_bare"
probe=$(realpath "$build/bench/startup/libkx_startup_probe.so")

catalogue="$work/catalogue"
mkdir -p "$catalogue/program" "$work/programs" "$work/home"
echo "1.4" >"$catalogue/version.txt"
printf 'program' >"$catalogue/program/KXRemote"
"$build/src/support_server/kx_support_server" --catalogue "$catalogue" --port 0 --log "$work/server.log" >"$work/server.out" &
server_pid=$!
base=""
for _ in $(seq 200); do
  line=$(head -n 1 "$work/server.out" 2>/dev/null || true)
  if [ -n "$line" ]; then base=${line#listening on }; break; fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$base" ] || { echo "the support server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# The launcher's tool folder below the work folder, through the registry stand-in.
printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\nProgramFilesDir=%s\n' \
  "$work/programs" >"$work/registry.ini"
export QT_QPA_PLATFORM=offscreen KX_REGISTRY_FILE="$work/registry.ini" KXREMOTE_BASE_URL="$base/CS"
export XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home"

# Milliseconds from start to exit of one run of a program under the probe.
run_ms() {
  local start end
  start=$EPOCHREALTIME
  if ! LD_PRELOAD="$probe" "$@" >"$work/run.out" 2>&1; then
    echo "$* failed:" >&2
    cat "$work/run.out" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_ms "$launcher" >/dev/null   # warm the page cache for both before measuring
run_ms "$bare" >/dev/null
ours=()
theirs=()
for i in $(seq "$runs"); do
  if (( i % 2 )); then
    ours+=("$(run_ms "$launcher")"); theirs+=("$(run_ms "$bare")")
  else
    theirs+=("$(run_ms "$bare")"); ours+=("$(run_ms "$launcher")")
  fi
  echo "run $i: KXRemote ${ours[-1]} ms, bare ${theirs[-1]} ms"
done

our_median=$(printf '%s\n' "${ours[@]}" | median)
bare_median=$(printf '%s\n' "${theirs[@]}" | median)
awk -v o="$our_median" -v b="$bare_median" 'BEGIN { printf "launcher start ratio: %.3f\n", o / b }'
printf 'launcher start ms: %.0f\n' "$our_median"
awk -v o="$our_median" -v b="$bare_median" 'BEGIN { print "goal (ratio <= 1.5): " ((o / b <= 1.5) ? "met" : "missed") }'
