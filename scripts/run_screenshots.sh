#!/usr/bin/env bash
# Inside an X server without a window manager: starts KXRemote, takes a screenshot of the main
# window, clicks "Teamviewer 15" (plain start) as a user would, takes screenshots of the download
# dialog and of the started demo tool, then ends both programs.
set -euo pipefail
shots=$1
build/src/launcher/KXRemote &
launcher=$!
# The demo tool is the launcher's child: it is ended by its process id, found through its parent.
tools=""
end_started() {
  [ -n "$tools" ] && kill $tools 2>/dev/null || true
  kill "$launcher" 2>/dev/null || true
}
trap end_started EXIT

source "$(dirname "$0")/launcher_clicks.sh"
window=$(kx_launcher_window) || { echo "KXRemote did not open its window" >&2; exit 1; }
sleep 1.5   # the start-up version check
import -window root "$shots/main_window.png"

kx_click_teamviewer15_plain "$window"
sleep 0.6   # the dialog waits a second before it starts
import -window root "$shots/download_dialog.png"
sleep 4     # download, checks, the two-second pause, the start
import -window root "$shots/tool_started.png"
tools=$(ps -o pid= --ppid "$launcher" | tr -s ' \n' ' ')
