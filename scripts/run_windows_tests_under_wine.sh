#!/usr/bin/env bash
# Builds the OS layer's Windows halves and their test programs with the x86-64 mingw-w64 cross
# compiler and runs them under Wine, headless, in a private Wine prefix kept in the build folder.
# Usage: run_windows_tests_under_wine.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:?build folder}" && cd "$1" && pwd)
wine=$(command -v wine || command -v wine64) || { echo "wine is missing: run scripts/deps.sh"; exit 1; }

nice -n 5 cmake -S "$root/tests/platform/os/windows" -B "$build/cross" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
nice -n 5 cmake --build "$build/cross" -j2

export WINEPREFIX="$build/prefix" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Only our prefix's server is ended, whatever happens below.
trap 'wineserver -k 2>/dev/null || true' EXIT
created=0
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix (once per build folder)"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  created=1
fi
# Without a display: the null graphics driver still gives real windows and messages.
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
if [ "$created" -eq 1 ]; then
  # The desktop started while the prefix was made has no graphics driver, and windows made in
  # that session fail: start the tests in a new session that uses the null driver.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
fi
"$wine" reg add 'HKCU\Software\KXWineTest' /v FromRegTool /d "written by reg add" /f >/dev/null 2>&1
cd "$build/cross"
shift
# Output goes to a file, not a pipe: a program the tests start may hold the pipe open. The whole
# run is bounded; the exit trap then ends every program of the prefix with its wineserver.
status=0
timeout --kill-after=10 300 "$wine" ./kx_os_windows_tests.exe "$@" >"$build/last_run.txt" 2>&1 || status=$?
tr -d '\r' <"$build/last_run.txt"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || echo "the Windows tests did not end within 300 s"
exit "$status"
