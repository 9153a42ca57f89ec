# Sourced by the benchmark scripts: configures the build folder when needed and builds one target
# (or several) quietly, showing the compiler's output only when the build fails.
# KX_BENCH_BUILD_DIR picks another build folder than build/.
bench_build() {
  local target=$1
  build=${KX_BENCH_BUILD_DIR:-build}
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  elif ! grep -q "$target" "$build/build.ninja"; then
    cmake -S . -B "$build" >/dev/null # configured before this benchmark existed
  fi
  local log
  log=$(mktemp)
  if ! cmake --build "$build" --target "$@" -- -j2 >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
