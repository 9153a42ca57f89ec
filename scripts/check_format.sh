#!/usr/bin/env bash
# Keeps one format: every C++ file as .clang-format lays it out, and every header opening with its
# one-line comment right after "#pragma once".
# Usage: check_format.sh           check (non-zero and the offending files on failure)
#        check_format.sh --fix     reformat in place
set -uo pipefail
cd "$(dirname "$0")/.."
formatter=${KX_CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
[ -n "$formatter" ] || { echo "clang-format is missing: run scripts/deps.sh"; exit 1; }
mapfile -t files < <(git ls-files -co --exclude-standard 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                     'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | sort -u)
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
bad=0
# One formatter run for all files; it names each file and line that differs.
if ! out=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  bad=1
fi
for f in "${files[@]}"; do
  case "$f" in
    src/*.h)
      if [ "$(sed -n 1p "$f")" != "#pragma once" ] || ! sed -n 2p "$f" | grep -q '^//'; then
        echo "header without its opening comment: $f"
        bad=1
      fi ;;
  esac
done
[ $bad -eq 0 ] && echo "format ok: ${#files[@]} files"
exit $bad
