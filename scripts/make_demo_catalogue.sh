#!/usr/bin/env bash
# Fills a folder with a demo catalogue for kx_support_server:
#   version.txt, program/KXRemote (when the launcher is built) and, for each tool key,
#   tools/<Key>/<Key>.exe (the demo tool under the tool's name) and a readme.txt.
# Usage: make_demo_catalogue.sh BUILD_DIR OUT_DIR
#        make_demo_catalogue.sh OUT_DIR   (installed beside kx_demo_tool; the program file is
#                                          the installed KXRemote when there is one)
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
if [ $# -eq 1 ] && [ -x "$here/kx_demo_tool" ]; then
  out_dir=$1
  demo_tool="$here/kx_demo_tool"
  launcher=/usr/lib/kxremote/KXRemote
elif [ $# -eq 2 ]; then
  out_dir=$2
  demo_tool="$1/src/support_server/demo_tool/kx_demo_tool"
  launcher="$1/src/launcher/KXRemote"
else
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
keys=(AnyDesk6 AwerayRemote2 AnyDesk3 AnyDesk7 TeamViewer15 TeamViewer11)

if [ ! -x "$demo_tool" ]; then
  echo "$0: $demo_tool not found; build the kx_demo_tool target first" >&2
  exit 1
fi

mkdir -p "$out_dir/program" "$out_dir/tools"
printf '1.4\n' > "$out_dir/version.txt"

# The server wants exactly one program file; drop whatever an earlier run left.
find "$out_dir/program" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} +
if [ -f "$launcher" ]; then
  install -m 755 "$launcher" "$out_dir/program/KXRemote"
else
  echo "$0: $launcher not built; program/ stays empty" >&2
fi

for key in "${keys[@]}"; do
  rm -rf -- "$out_dir/tools/$key"
  mkdir -p "$out_dir/tools/$key"
  install -m 755 "$demo_tool" "$out_dir/tools/$key/$key.exe"
  cat > "$out_dir/tools/$key/readme.txt" <<TEXT
示範連線程式：$key
這是示範用的替代程式，不會建立任何連線。
Demo stand-in for $key; it makes no connection.
TEXT
done

echo "demo catalogue ready in $out_dir"
