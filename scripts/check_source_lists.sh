#!/usr/bin/env bash
# Source lists are explicit: every .cpp below src/, tests/, bench/ and fuzz/ must be named in the
# CMakeLists.txt of its folder or of a folder above it, or it would silently not be built.
set -uo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  name=$(basename "$file")
  rel=$name
  found=0
  while :; do
    if [ -f "$dir/CMakeLists.txt" ] && grep -qF "$rel" "$dir/CMakeLists.txt"; then
      found=1
      break
    fi
    [ "$dir" = "." ] || [ "$dir" = "src" ] || [ "$dir" = "tests" ] || [ "$dir" = "bench" ] || [ "$dir" = "fuzz" ] && break
    rel="$(basename "$dir")/$rel"
    dir=$(dirname "$dir")
  done
  if [ $found -eq 0 ]; then
    echo "not in any source list: $file"
    missing=$((missing + 1))
  fi
done < <(find src tests bench fuzz -name '*.cpp' | sort)
[ $missing -eq 0 ] && echo "every source file is listed"
exit $missing
