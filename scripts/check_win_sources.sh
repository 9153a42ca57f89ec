#!/usr/bin/env bash
# Compiles every Windows half of the OS layer with the mingw-w64 cross compiler (syntax only),
# so the Windows build cannot rot while we develop on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${KX_MINGW_CXX:-i686-w64-mingw32-g++}
status=0
count=0
for f in $(find src -name '*_win.cpp' | sort); do
  count=$((count + 1))
  if ! "$cxx" -std=c++20 -fsyntax-only -Isrc -DUNICODE -D_UNICODE "$f"; then
    echo "FAILED: $f"
    status=1
  fi
done
echo "checked $count Windows sources"
[ "$count" -gt 0 ] || { echo "no Windows sources found"; exit 1; }
exit $status
