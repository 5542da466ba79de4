#!/usr/bin/env bash
# End-to-end run under headless KWin (kwin_wayland --virtual) with Wayland-native GTK windows (python3-gi,
# GDK_BACKEND=wayland): the program sees them through the KWin script it loads over the session bus. The character
# sits on a native window's top; "minimise zeppikprobe" minimises that window and only it; "tidy my windows" moves it
# and "put my windows back" puts it where it was. The test reads the windows through a KWin script of its own that
# prints them to KWin's output. The run goes in a mount and network namespace of its own with a fresh /tmp; KWin's
# binary is run from a copy (its file capability is refused in a container). Skipped (77) where that, kwin_wayland or
# python3-gi is missing.
# Usage: kwin_native_e2e.sh <path to zeppik>.
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
e2e_require_tools kwin_wayland Xwayland dbus-daemon gdbus unshare xdotool xwininfo xprop python3

if [ -z "${ZEPPIK_E2E_NAMESPACE:-}" ]; then
  if ! unshare -m -n true 2>/dev/null; then
    echo "SKIP: no mount and network namespace can be made here (unshare -m -n)"
    exit 77
  fi
  exec unshare -m -n env ZEPPIK_E2E_NAMESPACE=1 bash "$0" "$BIN"
fi

keep=()
for p in "$(dirname "$BIN")"; do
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
E2E_FAIL_LABEL=kwin
T=$(mktemp -d /tmp/zeppik-kwin.XXXXXX)
STARTED=()
trap cleanup EXIT
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_STATE_HOME="$T/home/.local/state"
export XDG_CONFIG_HOME="$T/home/.config" XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p -m 700 "$XDG_DATA_HOME/Zeppik"
(umask 077 && printf 'welcome = false\n' >"$XDG_DATA_HOME/Zeppik/memory.txt")
e2e_no_daily_questions
e2e_record_speech
e2e_session_bus
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
export QT_QPA_PLATFORM=offscreen
cp /usr/bin/kwin_wayland "$T/kwin_wayland"  # a copy carries no file capability
"$T/kwin_wayland" --virtual --width 1440 --height 900 --xwayland --socket wayland-kw >"$T/kwin.out" 2>"$T/kwin.err" &
STARTED+=($!)
kwin_up() { gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1; }
wait_for 30 kwin_up || fail "KWin offered no scripting interface: $(tail -n3 "$T/kwin.err")"
wayland=wayland-kw
xwayland_up() {
  local s
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
# The test's own reading and placing of windows, each a KWin script whose prints land in KWin's output.
scripts=0
kwin_script() {  # JS: loads and runs it, then unloads it
  scripts=$((scripts + 1))
  printf '%s\n' "$1" >"$T/test$scripts.js"
  gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.loadScript \
    "$T/test$scripts.js" "zeppik-test-$scripts" >/dev/null &&
    gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.start >/dev/null
  sleep 0.3
  gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.unloadScript \
    "zeppik-test-$scripts" >/dev/null
}
# "x y width height minimised|shown" of the window with this title.
frame_of() {
  local mark="ZT$RANDOM$RANDOM"
  kwin_script "for (const c of workspace.clientList()) { const g = c.frameGeometry; print('$mark ' + c.caption + '|' + g.x + ' ' + g.y + ' ' + g.width + ' ' + g.height + ' ' + (c.minimized ? 'minimised' : 'shown')); }"
  cat "$T/kwin.out" "$T/kwin.err" 2>/dev/null | grep -a "$mark $1|" | tail -n1 | sed "s/^.*$mark $1|//"
}
move_to() {  # TITLE X Y W H
  kwin_script "for (const c of workspace.clientList()) if (c.caption === '$1') c.frameGeometry = {x: $2, y: $3, width: $4, height: $5};"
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

# ---- the program ----
wait_for 20 xwayland_up || fail "KWin started no XWayland"
start_zeppik zeppik XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=KDE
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

kwin_script "for (const c of workspace.clientList()) if (c.caption === 'Probe Notes') c.minimized = false;"
move_to "Probe Notes" 300 450 600 300
wait_for 10 probe_placed || fail "the probe did not come back for the tidy"
kwin_script "for (const c of workspace.clientList()) if (c.caption === 'Talk to Zeppik') workspace.activeClient = c;"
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

exit 0
