#!/usr/bin/env bash
# Installs the three packages on this machine, runs the support server as its unit does,
# points the installed launcher at it through the system settings file, downloads and starts a
# tool as an ordinary user would (under an Xvfb of its own), starts the demo module, then
# purges the packages and checks that nothing they brought or made is left but that user's
# own data. Needs root; it changes the machine while it runs. Usage: install_test.sh DEB_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/launcher_clicks.sh

debs=$(readlink -f "${1:?usage: $0 DEB_DIR}")
packages=(kxremote kx-support-server kx-demo)
[ "$(id -u)" -eq 0 ] || { echo "install_test.sh: run as root" >&2; exit 2; }
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q installed; then
    echo "install_test.sh: $p is already installed here; remove it first" >&2
    exit 2
  fi
done

# Purging kxremote takes the machine-wide tool folder with it.
if [ -e /opt/KX ]; then
  echo "install_test.sh: /opt/KX exists here; move it away first" >&2
  exit 2
fi

work=$(mktemp -d /tmp/kx-install-test.XXXXXX)
chmod 755 "$work"
user_home="$work/home"          # the ordinary user's home (user nobody)
mkdir -p "$user_home"
chown nobody:nogroup "$user_home"
pids=()
installed=0
failures=0

server_log() {
  if [ -d /run/systemd/system ]; then journalctl -u kx-support-server --no-pager; else cat "$work/server.out"; fi
}
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# --- install -----------------------------------------------------------------------------
export DEBIAN_FRONTEND=noninteractive
installed=1
apt-get install -y -qq "$debs"/kxremote_*.deb "$debs"/kx-support-server_*.deb "$debs"/kx-demo_*.deb
for p in "${packages[@]}"; do dpkg -L "$p"; done | sort -u > "$work/files.txt"
check "kxremote on the path" test -x /usr/bin/kxremote
check "desktop entries valid" desktop-file-validate /usr/share/applications/org.kx.kxremote.desktop \
  /usr/share/applications/org.kx.kxdemo.desktop
check "service user made" getent passwd kx-support-server
check "signing key for the service only" test "$(stat -c %a:%G /etc/kx-support-server/signing.pem)" \
  = 640:kx-support-server
check "demo catalogue made" test -x /var/lib/kx-support-server/catalogue/tools/TeamViewer15/TeamViewer15.exe

# --- the support server ------------------------------------------------------------------
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -i "s/^KX_PORT=.*/KX_PORT=$port/" /etc/kx-support-server/kx-support-server.conf
unit=/lib/systemd/system/kx-support-server.service
if [ -d /run/systemd/system ]; then
  systemctl restart kx-support-server
  check "service active" systemctl is-active --quiet kx-support-server
else
  # No systemd here: the unit's own command line with its environment files, as its user.
  exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
  (
    set -a
    source /etc/kx-support-server/kx-support-server.conf
    [ -f /etc/kx-support-server/secret.conf ] && source /etc/kx-support-server/secret.conf
    set +a
    eval "exec setpriv --reuid=kx-support-server --regid=kx-support-server --init-groups $exec_start"
  ) > "$work/server.out" 2>&1 &
  pids+=($!)
fi
for _ in $(seq 50); do
  curl -s -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.2
done
check "server answers on 127.0.0.1:$port" curl -s -o /dev/null "http://127.0.0.1:$port/"

# --- the launcher, pointed at it by the administrator's settings file ---------------------
public_key=$(kx-support-server --print-public-key --signing-key /etc/kx-support-server/signing.pem)
cat >> /etc/xdg/kx/KXRemote.ini <<TEXT
[Server]
BaseURL=http://127.0.0.1:$port/CS
[Download]
VendorPublicKey=$public_key
TEXT
# An X server of our own, open to local clients (nobody cannot read root's authority file).
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
as_user() {
  env -i DISPLAY="$DISPLAY" HOME="$user_home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
}
as_user kxremote > "$work/launcher.out" 2>&1 &
launcher=$!
pids+=("$launcher")
window=$(kx_launcher_window) || fail "KXRemote opened its window"
tool_dir="$user_home/.local/share/KXRemote/TeamViewer15"
if [ -n "$window" ]; then
  # Clicks count once the start-up version check has come and gone.
  for _ in $(seq 100); do server_log | grep -q GetRemoteVer && break; sleep 0.2; done
  sleep 1.5
  kx_click_teamviewer15_plain "$window"
  # The tool runs detached from the launcher, from the user's tool folder.
  tool=""
  for _ in $(seq 150); do
    for proc in $(pgrep -u nobody); do
      [ "$(readlink -f "/proc/$proc/exe" 2>/dev/null)" = "$tool_dir/TeamViewer15.exe" ] && tool=$proc
    done
    [ -n "$tool" ] && break
    sleep 0.2
  done
  if [ -n "$tool" ]; then pids+=("$tool"); fi
  import -window root "$work/after_click.png" 2>/dev/null || true
  check "tool downloaded into the user's tool folder" test -x "$tool_dir/TeamViewer15.exe"
  check "tool started by the launcher" test -n "$tool"
  check "tool signature fetched (request log in the journal or the unit's output)" \
    grep -q "TeamViewer15.exe.sig" <(server_log)
  check "no machine-wide tool folder made by a user" test ! -e /opt/KX/KXRemote/TeamViewer15
fi

# --- the demo module ---------------------------------------------------------------------
as_user kx-demo > "$work/demo.out" 2>&1 &
demo=$!
pids+=("$demo")
for _ in $(seq 100); do [ -s "$user_home/.local/share/kx-demo/KXDemo.db" ] && break; sleep 0.2; done
sleep 1
check "demo database made for the user" test -s "$user_home/.local/share/kx-demo/KXDemo.db"
check "demo module running" kill -0 "$demo"

for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
pids=()

# --- purge -------------------------------------------------------------------------------
apt-get purge -y -qq "${packages[@]}"
installed=0
left=0
while IFS= read -r path; do
  # Folders shared with other packages stay; files and our own folders must go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [ -z "$(dpkg -S "$path" 2>/dev/null)" ]; }; then
    echo "left behind: $path" >&2
    left=$((left + 1))
  fi
done < "$work/files.txt"
for path in /etc/kx-support-server /var/lib/kx-support-server /etc/xdg/kx /usr/lib/kxremote \
            /usr/lib/kx-demo /usr/lib/kx-support-server /opt/KX/KXRemote; do
  [ -e "$path" ] && { echo "left behind: $path" >&2; left=$((left + 1)); }
done
check "purge leaves no file of the packages" test "$left" -eq 0
check "service user removed" test -z "$(getent passwd kx-support-server)"
check "the user's own tools and data stay" test -x "$tool_dir/TeamViewer15.exe" \
  -a -s "$user_home/.local/share/kx-demo/KXDemo.db"

if [ "$failures" -gt 0 ]; then
  for log in launcher.out server.out demo.out; do
    echo "--- $log" >&2
    tail -20 "$work/$log" >&2 || true
  done
  if [ -n "${KX_SCREENSHOT_DIR:-}" ]; then cp "$work"/*.png "$KX_SCREENSHOT_DIR"/ 2>/dev/null || true; fi
  echo "install test: $failures check(s) failed" >&2
  exit 1
fi
echo "install test: all checks passed"
