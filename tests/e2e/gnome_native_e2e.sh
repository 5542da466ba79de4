#!/usr/bin/env bash
# End-to-end run under headless GNOME Shell with Zeppik's extension and Wayland-native GTK windows (python3-gi,
# GDK_BACKEND=wayland): the program sees them through the extension on the session bus. The character sits on a
# native window's top; "minimise zeppikprobe" minimises that window and only it; "tidy my windows" moves it and "put
# my windows back" puts it where it was. With the extension installed but off, the program says once how to turn it
# on. The run goes in a mount and network namespace of its own with a fresh /tmp, a private system bus (the shell
# needs one) and a fresh runtime folder; it is skipped (77) where that, gnome-shell or python3-gi is missing.
# Usage: gnome_native_e2e.sh <path to zeppik> <the extension's folder>.
set -u

BIN=${1:?path to the zeppik binary}
EXT=${2:?the extension folder}
BIN=$(realpath "$BIN")
EXT=$(realpath "$EXT")
source "$(dirname "$0")/lib.sh"
e2e_require_tools gnome-shell Xwayland dbus-daemon gdbus gsettings unshare xdotool xwininfo python3

if [ -z "${ZEPPIK_E2E_NAMESPACE:-}" ]; then
  if ! unshare -m -n true 2>/dev/null; then
    echo "SKIP: no mount and network namespace can be made here (unshare -m -n)"
    exit 77
  fi
  exec unshare -m -n env ZEPPIK_E2E_NAMESPACE=1 bash "$0" "$BIN" "$EXT"
fi

keep=()
for p in "$(dirname "$BIN")" "$EXT"; do
  case "$p" in /tmp/*) keep+=("$p") ;; esac
done
hold_dir=
if [ ${#keep[@]} -gt 0 ]; then
  hold_dir=$(mktemp -d /run/zeppik-e2e-hold.XXXXXX 2>/dev/null || mktemp -d /var/tmp/zeppik-e2e-hold.XXXXXX)
  for i in "${!keep[@]}"; do mkdir -p "$hold_dir/$i" && mount --bind "${keep[$i]}" "$hold_dir/$i"; done
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || { echo "SKIP: no fresh /tmp in the namespace"; exit 77; }
mkdir -m 1777 /tmp/.X11-unix
for i in "${!keep[@]}"; do mkdir -p "${keep[$i]}" && mount --bind "$hold_dir/$i" "${keep[$i]}"; done
ip link set lo up 2>/dev/null
# The shell needs a system bus: a private one, over the host's.
mkdir -p /run/systemd /run/dbus
mount -t tmpfs tmpfs /run/systemd && mount -t tmpfs tmpfs /run/dbus || { echo "SKIP: no private /run/dbus"; exit 77; }

E2E_FAIL_LABEL=gnome
T=$(mktemp -d /tmp/zeppik-gnome.XXXXXX)
STARTED=()
trap cleanup EXIT
system_bus_pid=$(dbus-daemon --system --fork --print-pid) || { echo "SKIP: no private system bus"; exit 77; }
STARTED+=($system_bus_pid)
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_STATE_HOME="$T/home/.local/state"
export XDG_CONFIG_HOME="$T/home/.config" XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/gnome-shell/extensions"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p -m 700 "$XDG_DATA_HOME/Zeppik"
(umask 077 && printf 'welcome = false\n' >"$XDG_DATA_HOME/Zeppik/memory.txt")
e2e_no_daily_questions
e2e_record_speech
e2e_session_bus
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
uuid=zeppik-windows@zeppik.quorvane.com
cp -r "$EXT" "$XDG_DATA_HOME/gnome-shell/extensions/$uuid"
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "['$uuid']"

shell_up() {
  gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
    --method com.quorvane.Zeppik.Windows.List >/dev/null 2>&1
}
xwayland_up() {
  local s
  auth=$(ls -a "$XDG_RUNTIME_DIR" | grep -m1 '^\.mutter-Xwaylandauth') || return 1
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}" XAUTHORITY="$XDG_RUNTIME_DIR/$auth"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
start_shell() {
  gnome-shell --wayland --headless --virtual-monitor 1440x900 >"$T/shell.out" 2>"$T/shell.err" &
  shell_pid=$!
  STARTED+=($shell_pid)
}
start_shell
wait_for 30 shell_up || fail "GNOME Shell did not offer the extension's window list: $(grep -i zeppik "$T/shell.err" | tail -n3)"
wayland=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9] 2>/dev/null | head -n1)
[ -n "$wayland" ] || fail "GNOME Shell opened no Wayland socket"

# The extension's list: "x y width height minimised" of the window with this title.
frame_of() {
  gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
    --method com.quorvane.Zeppik.Windows.List 2>/dev/null | python3 -c '
import ast, json, sys
raw = sys.stdin.read().strip()
if not raw: sys.exit(0)
for w in json.loads(ast.literal_eval(raw)[0]):
    if w["title"] == sys.argv[1]:
        print(w["x"], w["y"], w["width"], w["height"], "minimised" if w["minimised"] else "shown", w["id"])
        break' "$1"
}
move_to() {  # TITLE X Y W H
  local id
  id=$(frame_of "$1" | awk '{print $6}')
  gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
    --method com.quorvane.Zeppik.Windows.Move "$id" "$2" "$3" "$4" "$5" >/dev/null
}
cat >"$T/probe.py" <<'PY'
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, GLib
GLib.set_prgname(sys.argv[1])
w = Gtk.Window(title=sys.argv[2])
w.set_default_size(400, 250)
w.connect("destroy", Gtk.main_quit)
w.show_all()
Gtk.main()
PY
sys_python=/usr/bin/python3
"$sys_python" -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  { echo "SKIP: python3-gi with GTK 3 is missing"; exit 77; }
for app in zeppikprobe:"Probe Notes" zeppikother:"Other Notes"; do
  GDK_BACKEND=wayland WAYLAND_DISPLAY="$wayland" "$sys_python" "$T/probe.py" "${app%%:*}" "${app#*:}" \
    >>"$T/probe.out" 2>&1 &
  STARTED+=($!)
done
probe_listed() { [ -n "$(frame_of "Probe Notes")" ] && [ -n "$(frame_of "Other Notes")" ]; }
wait_for 15 probe_listed || fail "the native windows are not in the extension's list"
move_to "Probe Notes" 300 450 600 300
move_to "Other Notes" 1000 100 400 250
probe_placed() { [ "$(frame_of "Probe Notes" | awk '{print $1, $2}')" = "300 450" ]; }
wait_for 10 probe_placed || fail "the probe did not go where the test put it: $(frame_of "Probe Notes")"
echo "native windows: probe at $(frame_of "Probe Notes"), other at $(frame_of "Other Notes")"
wait_for 20 xwayland_up || true  # GNOME Shell starts XWayland when an X client comes

# ---- the program ----
start_zeppik zeppik XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=GNOME
wait_for 20 xwayland_up || fail "GNOME Shell started no XWayland for the program"
W=$(root_window "$ZPID" 20) || fail "no character window"
chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
on_probe() {
  local px py pw ph cx cy
  read -r px py pw ph _ <<<"$(frame_of "Probe Notes")"
  read -r cx cy < <(xwininfo -id "$W" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  [ -n "${px:-}" ] && [ -n "${cx:-}" ] || return 1
  local mid=$((cx + 75))
  [ "$mid" -ge "$px" ] && [ "$mid" -le $((px + pw)) ] && [ "$cy" -lt "$py" ] && [ $((cy + 170)) -gt $((py - 10)) ] &&
    [ $((cy + 170)) -le $((py + 80)) ]
}
if ! wait_for 20 on_probe; then
  chat_send "$chat" "climb on top of zeppikprobe"
  wait_for 25 on_probe || fail "the character never sat on the native window: character at $(root_xy "$W" 2>/dev/null; xwininfo -id "$W" | grep Absolute | tr -s ' ' | tr '\n' ' '), window $(frame_of "Probe Notes"); said: $(spoken_text)"
fi
echo "the character sits on the native window: window $(frame_of "Probe Notes"), character $(xwininfo -id "$W" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')"

chat_send "$chat" "minimise zeppikprobe"
minimised() { [ "$(frame_of "Probe Notes" | awk '{print $5}')" = minimised ]; }
wait_for 20 minimised || fail "the native window was not minimised: $(frame_of "Probe Notes"); said: $(spoken_text)"
[ "$(frame_of "Other Notes" | awk '{print $5}')" = shown ] || fail "the other window was touched: $(frame_of "Other Notes")"
echo "\"minimise zeppikprobe\" minimised it alone: probe $(frame_of "Probe Notes"), other $(frame_of "Other Notes")"

id=$(frame_of "Probe Notes" | awk '{print $6}')
gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
  --method com.quorvane.Zeppik.Windows.Act "$id" raise >/dev/null
move_to "Probe Notes" 300 450 600 300
wait_for 10 probe_placed || fail "the probe did not come back for the tidy"
# The raised window took the keyboard: the shell gives it back to the app window (as a click on it would).
app_id=$(frame_of "Talk to Zeppik" | awk '{print $6}')
gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
  --method com.quorvane.Zeppik.Windows.Act "$app_id" raise >/dev/null
sleep 0.5
before_tidy=$(frame_of "Probe Notes")
chat_send "$chat" "tidy my windows"
moved() { [ "$(frame_of "Probe Notes")" != "$before_tidy" ]; }
wait_for 25 moved || fail "the tidy left the native window where it was: $(frame_of "Probe Notes"); said: $(spoken_text)"
echo "the tidy moved the native window: $before_tidy -> $(frame_of "Probe Notes")"
sleep 3
chat_send "$chat" "put my windows back"
back() { [ "$(frame_of "Probe Notes")" = "$before_tidy" ]; }
wait_for 25 back || fail "\"put my windows back\" did not restore it: $(frame_of "Probe Notes"), was $before_tidy; said: $(spoken_text)"
echo "\"put my windows back\" restored it: $(frame_of "Probe Notes")"

# ---- the extension installed but off: the program says once how to turn it on ----
kill "$ZPID" 2>/dev/null
# The first copy saves and ends before the second starts, or the second finds it still open and only says so.
wait_exit "$ZPID" 20
[ "$STATUS" != timeout ] || fail "the first copy did not end after SIGTERM"
gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
  --method org.gnome.Shell.Extensions.DisableExtension "$uuid" >/dev/null || fail "the extension could not be turned off"
: >"$T/spoken"
start_zeppik zeppik2 XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=GNOME
# (The speech stand-in hears the line as spoken: the extension's name comes without its "@".)
note="Shell extension: gnome-extensions enable zeppik-windows"
said_aloud "$note" 30 || fail "no word on the extension that is off: $(spoken_text)"
sleep 5
[ "$(grep -cF "$note" "$T/spoken")" = 1 ] || fail "the extension's line was said more than once"
echo "with the extension off, said once: $(grep -F "$note" "$T/spoken")"
exit 0
