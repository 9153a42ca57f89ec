# Sourced: clicks on KXRemote's window inside an X server without a window manager, as a user
# would (xdotool).

# Prints the id of KXRemote's main window once it is open; fails after ten seconds.
kx_launcher_window() {
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name "Korvex" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] && echo "$window"
}

# Clears "run as administrator" (no elevation agent here), then clicks "Teamviewer 15".
kx_click_teamviewer15_plain() {
  local WINDOW X Y WIDTH HEIGHT SCREEN menu
  eval "$(xdotool getwindowgeometry --shell "$1")"
  menu=$(( HEIGHT - 469 ))
  xdotool mousemove $(( X + 30 )) $(( Y + menu + 411 )) click 1
  sleep 0.3
  xdotool mousemove $(( X + 110 + 136 )) $(( Y + menu + 115 + 28 )) click 1
}
