#!/usr/bin/env bash
# Creates a fresh demo ERP database: scripts/make_demo_db.sh OUT.db [--force]
# Builds the tool kx_make_demo_db into build/ when needed; the schema runs through the same
# connection code and T-SQL adapter the framework uses.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 OUT.db [--force]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" --target kx_make_demo_db >/dev/null
exec "$root/build/src/demo_module/db/kx_make_demo_db" "$@"
