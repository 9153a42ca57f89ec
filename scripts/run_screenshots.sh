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

window=""
for _ in $(seq 50); do
  window=$(xdotool search --name "Korvex" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "KXRemote did not open its window" >&2; exit 1; }
sleep 1.5   # the start-up version check
import -window root "$shots/main_window.png"

eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$(( HEIGHT - 469 ))
# Clear "run as administrator" (no elevation agent here), then click the TeamViewer 15 button.
xdotool mousemove $(( X + 30 )) $(( Y + menu + 411 )) click 1
sleep 0.3
xdotool mousemove $(( X + 110 + 136 )) $(( Y + menu + 115 + 28 )) click 1
sleep 0.6   # the dialog waits a second before it starts
import -window root "$shots/download_dialog.png"
sleep 4     # download, checks, the two-second pause, the start
import -window root "$shots/tool_started.png"
tools=$(ps -o pid= --ppid "$launcher" | tr -s ' \n' ' ')
