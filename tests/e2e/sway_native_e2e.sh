#!/usr/bin/env bash
# End-to-end run under headless sway with Wayland-native windows (GTK through python3-gi, GDK_BACKEND=wayland): the
# program sees them through sway's IPC. The character perches on a native window's top; "minimise zeppikprobe"
# minimises that window and only it (sway's scratchpad); "tidy my windows" moves it and "put my windows back" puts it
# where it was. The program places its own XWayland windows through sway, so the character is not held centred.
# sway refuses to run as root: as root the run goes as ZEPPIK_E2E_USER (zptest where there is one, else nobody).
# Skipped (77) without sway, XWayland, python3-gi's GTK or an unprivileged user.
# Usage: sway_native_e2e.sh <path to zeppik>.
set -u

BIN=${1:?path to the zeppik binary}
source "$(dirname "$0")/lib.sh"
e2e_require_tools sway swaymsg Xwayland xwininfo xdotool python3

RUN_AS=()
if [ "$(id -u)" = 0 ]; then
  user=${ZEPPIK_E2E_USER:-zptest}
  [ -z "${ZEPPIK_E2E_USER:-}" ] && ! id "$user" >/dev/null 2>&1 && user=nobody
  if ! id "$user" >/dev/null 2>&1 || [ "$(id -u "$user")" = 0 ]; then
    echo "SKIP: sway refuses root and there is no unprivileged user $user to run it as (useradd -m $user)"
    exit 77
  fi
  RUN_AS=(runuser -u "$user" --)
else
  user=$(id -un)
fi

T=$(mktemp -d /tmp/zeppik-swaynative.XXXXXX)
STARTED=()
trap cleanup EXIT
chmod 755 "$T"
mkdir -p "$T/run" "$T/home" "$T/bin"
if ! "${RUN_AS[@]}" test -x "$BIN"; then
  cp "$BIN" "$T/bin/zeppik" && chmod 755 "$T/bin/zeppik" && BIN="$T/bin/zeppik"
  "${RUN_AS[@]}" test -x "$BIN" || { echo "SKIP: $user cannot run $BIN"; exit 77; }
fi
[ -n "${RUN_AS[*]}" ] && chown "$user" "$T/run" "$T/home" "$T/bin"
chmod 700 "$T/run"
# The test's own native windows float where it puts them (a tiled window would fill the screen).
cat >"$T/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1440x900
xwayland enable
for_window [app_id="zeppikprobe"] floating enable, resize set 600 px 300 px, move absolute position 300 px 450 px
for_window [app_id="zeppikother"] floating enable, resize set 400 px 250 px, move absolute position 1000 px 100 px
CONF
printf '#!/bin/sh\ncase " $* " in *" --voices"*) exit 0 ;; esac\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' \
  "$T/home" "$T/home" >"$T/bin/espeak-ng"
chmod 755 "$T/bin/espeak-ng"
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
chmod 644 "$T/probe.py"

as_user() {
  "${RUN_AS[@]}" env -i PATH="$T/bin:/usr/local/bin:/usr/bin:/bin" HOME="$T/home" XDG_RUNTIME_DIR="$T/run" \
    XDG_DATA_HOME="$T/home/.local/share" XDG_CONFIG_HOME="$T/home/.config" XDG_STATE_HOME="$T/home/.local/state" \
    XDG_CACHE_HOME="$T/home/.cache" "$@"
}

as_user python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  { echo "SKIP: python3-gi with GTK 3 is missing"; exit 77; }

before=$(ls /tmp/.X11-unix 2>/dev/null | sort)
as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$T/sway.conf" \
  >"$T/sway.out" 2>"$T/sway.err" &
STARTED+=($!)
sway_found() { sway_pid=$(pgrep -u "$user" -f -- "-c $T/sway.conf" | head -n1); [ -n "$sway_pid" ]; }
wayland_found() { wayland=$(cd "$T/run" && ls wayland-[0-9] 2>/dev/null | head -n1); [ -n "$wayland" ]; }
sock_found() { sock=$(ls "$T"/run/sway-ipc.*.sock 2>/dev/null | head -n1); [ -n "$sock" ]; }
display_found() {
  local s
  for s in $(ls /tmp/.X11-unix 2>/dev/null | sort); do
    grep -qx "$s" <<<"$before" && continue
    [ "$(stat -c %U "/tmp/.X11-unix/$s")" = "$user" ] && display=":${s#X}"
  done
  [ -n "${display:-}" ]
}
wait_for 10 sway_found || fail "sway did not start"
STARTED+=($sway_pid)
wait_for 10 wayland_found || fail "sway opened no Wayland socket"
wait_for 10 sock_found || fail "sway opened no IPC socket"
wait_for 10 display_found || fail "XWayland opened no display"
x() { as_user DISPLAY="$display" "$@"; }
sway_msg() { as_user SWAYSOCK="$sock" swaymsg "$@"; }
# One window of the tree by app id or title: "x y width height workspace" of its frame (title bar included).
frame_of() {
  sway_msg -r -t get_tree | python3 -c '
import json, sys
key, want = sys.argv[1], sys.argv[2]
def walk(n, ws):
    if n.get("type") == "workspace": ws = n.get("name")
    if n.get("type") in ("con", "floating_con") and not n.get("nodes") and n.get(key) == want:
        r, d = n["rect"], n.get("deco_rect") or {}
        t = d.get("height", 0)
        print(r["x"], r["y"] - t, r["width"], r["height"] + t, ws)
        return True
    return any(walk(c, ws) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin), "")' "$1" "$2"
}

# ---- two native windows ----
for app in zeppikprobe:"Probe Notes" zeppikother:"Other Notes"; do
  as_user WAYLAND_DISPLAY="$wayland" GDK_BACKEND=wayland python3 "$T/probe.py" "${app%%:*}" "${app#*:}" \
    >>"$T/probe.out" 2>&1 &
  STARTED+=($!)
done
probe_shown() { [ "$(frame_of app_id zeppikprobe | awk '{print $1, $2}')" = "300 450" ]; }
other_shown() { [ -n "$(frame_of app_id zeppikother)" ]; }
wait_for 15 probe_shown || fail "the native window did not show where asked: $(frame_of app_id zeppikprobe)"
wait_for 15 other_shown || fail "the second native window did not show"
echo "native windows: probe at $(frame_of app_id zeppikprobe), other at $(frame_of app_id zeppikother)"

# ---- the program ----
mkdir -p "$T/home/.local/share/Zeppik"
printf 'welcome = false\nmood_checkin = false\ngratitude = false\n' >"$T/home/.local/share/Zeppik/memory.txt"
[ -n "${RUN_AS[*]}" ] && chown -R "$user" "$T/home"
x XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" SWAYSOCK="$sock" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
STARTED+=($!)
zeppik_found() {
  local p
  for p in $(pgrep -u "$user" -x zeppik); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$T/run" && pid=$p
  done
  [ -n "${pid:-}" ]
}
wait_for 15 zeppik_found || fail "zeppik did not start"
STARTED+=($pid)
character_found() { [ -n "$(frame_of name Zeppik)" ]; }
wait_for 15 character_found || fail "no character window in sway's tree"

# The program places its own windows: the character is not kept centred, and the stay line is never said.
stay="This desktop won't let me move my own windows, so I'll stay here."
sleep 4
grep -qF "$stay" "$T/home/spoken" 2>/dev/null && fail "the character said it stays (at $(frame_of name Zeppik); X: $(x xdotool search --all --pid "$pid" --name "^Zeppik$" | while read -r w; do x xwininfo -id $w | grep -E "Absolute|Width|Height" | tr -s " " | tr "\n" " "; done)): $(tr '\n' ' ' <"$T/home/spoken")"

# The character sits on the probe's top: its window across the top edge, its centre over the window.
on_probe() {
  read -r px py pw ph _ <<<"$(frame_of app_id zeppikprobe)"
  read -r cx cy cw ch _ <<<"$(frame_of name Zeppik)"
  [ -n "${px:-}" ] && [ -n "${cx:-}" ] || return 1
  local mid=$((cx + cw / 2))
  [ "$mid" -ge "$px" ] && [ "$mid" -le $((px + pw)) ] && [ "$cy" -lt "$py" ] && [ $((cy + ch)) -gt $((py - 10)) ] &&
    [ $((cy + ch)) -le $((py + 80)) ]
}
title='^Talk to Zeppik$'
app_window() { app=$(x xdotool search --all --pid "$pid" --name "$title" 2>/dev/null | head -n1); [ -n "$app" ]; }
app_viewable() { app_window && x xwininfo -id "$app" 2>/dev/null | grep -q "Map State: IsViewable"; }
send_line() {
  sway_msg "[title=\"^Talk to Zeppik\$\"] focus" >/dev/null
  sleep 0.5
  read -r ax ay aw ah <<<"$(x xwininfo -id "$app" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')"
  x xdotool mousemove --sync $((ax + aw / 2 - 40)) $((ay + ah - 27)) click 1
  sleep 0.3
  x xdotool type --delay 60 "$1"
  sleep 0.2
  x xdotool key Return
}

# ---- the app window: open at start; closed with Ctrl+W, a double-click on the character opens it again ----
wait_for 15 app_viewable || fail "no app window at start"
sway_msg "[title=\"^Talk to Zeppik\$\"] focus" >/dev/null
sleep 0.5
x xdotool key --delay 200 ctrl+w
app_closed() { ! app_viewable; }
wait_for 10 app_closed || fail "Ctrl+W did not close the app window"
character=$(x xdotool search --all --pid "$pid" --name '^Zeppik$' 2>/dev/null | head -n1)
opened=
# The figure's body, a little lower or higher on each try (a pose may leave one spot empty).
for dy in 105 120 90 135; do
  x xdotool mousemove --window "$character" 75 "$dy" click --repeat 2 --delay 90 1
  wait_for 3 app_viewable && { opened=1; break; }
done
[ -n "$opened" ] || fail "a double-click on the character opened no app window (character at $(frame_of name Zeppik)); said: $(tr '\n' ' ' <"$T/home/spoken")"
echo "a double-click on the character opened the app window"
# The bubble never covers the character: every time it shows, it ends above the figure's head (the top 40 points of
# the character's window are empty above the head), where sway would have centred it over the character.
for _ in $(seq 1 20); do
  read -r bx by bw bh _ <<<"$(frame_of name 'Zeppik says')"
  read -r cx cy cw ch _ <<<"$(frame_of name Zeppik)"
  if [ -n "${bx:-}" ] && [ -n "${cx:-}" ]; then
    ox=$(( (bx + bw < cx + cw ? bx + bw : cx + cw) - (bx > cx ? bx : cx) ))
    oy=$(( (by + bh < cy + ch ? by + bh : cy + ch) - (by > cy ? by : cy) ))
    [ "$ox" -gt 10 ] && [ "$oy" -gt 40 ] && fail "the bubble ($bx $by $bw $bh) covers the character ($cx $cy $cw $ch)"
  fi
  sleep 0.1
done

if ! wait_for 20 on_probe; then
  send_line "climb on top of zeppikprobe"
  wait_for 25 on_probe || fail "the character never sat on the native window: character $(frame_of name Zeppik), window $(frame_of app_id zeppikprobe); said: $(tr '\n' ' ' <"$T/home/spoken")"
fi
echo "the character sits on the native window: character $(frame_of name Zeppik), window $(frame_of app_id zeppikprobe)"

# ---- minimise it by name: that window and only it ----
send_line "minimise zeppikprobe"
minimised() { [ "$(frame_of app_id zeppikprobe | awk '{print $5}')" = "__i3_scratch" ]; }
wait_for 20 minimised || fail "the native window was not minimised: $(frame_of app_id zeppikprobe); said: $(tr '\n' ' ' <"$T/home/spoken")"
[ "$(frame_of app_id zeppikother | awk '{print $5}')" = "1" ] || fail "the other window was touched: $(frame_of app_id zeppikother)"
echo "\"minimise zeppikprobe\" minimised it alone: probe $(frame_of app_id zeppikprobe), other $(frame_of app_id zeppikother)"

# ---- tidy, then put back ----
sway_msg '[app_id="zeppikprobe"] scratchpad show, [app_id="zeppikprobe"] move absolute position 300 px 450 px' >/dev/null
wait_for 10 probe_shown || fail "the probe did not come back for the tidy"
before_tidy=$(frame_of app_id zeppikprobe)
send_line "tidy my windows"
moved() { [ "$(frame_of app_id zeppikprobe)" != "$before_tidy" ]; }
wait_for 25 moved || fail "the tidy left the native window where it was: $(frame_of app_id zeppikprobe); said: $(tr '\n' ' ' <"$T/home/spoken")"
echo "the tidy moved the native window: $before_tidy -> $(frame_of app_id zeppikprobe)"
sleep 3
send_line "put my windows back"
back() { [ "$(frame_of app_id zeppikprobe)" = "$before_tidy" ]; }
wait_for 25 back || fail "\"put my windows back\" did not restore it: $(frame_of app_id zeppikprobe), was $before_tidy; said: $(tr '\n' ' ' <"$T/home/spoken")"
echo "\"put my windows back\" restored it: $(frame_of app_id zeppikprobe)"

# A request that has nothing to do with the weather never says the whole-screen weather's line.
left_out="This desktop won't let clicks pass through a window over the whole screen, so I'll leave that out here."
send_line "go for a walk"
sleep 8
grep -qF "$left_out" "$T/home/spoken" && fail "\"go for a walk\" said the weather's line: $(tr '\n' ' ' <"$T/home/spoken")"
echo "\"go for a walk\" said no weather line"

# ---- the same answer on every start: the program places its windows (it never says it stays) ----
runs=${ZEPPIK_MOVE_CHECK_RUNS:-20}
kill "$pid" 2>/dev/null
wait_gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 10 wait_gone || kill -9 "$pid" 2>/dev/null
moved_runs=0
for run in $(seq 1 "$runs"); do
  : >"$T/home/spoken"
  unset pid
  x XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" SWAYSOCK="$sock" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
  STARTED+=($!)
  wait_for 15 zeppik_found || fail "start $run: zeppik did not start"
  STARTED+=($pid)
  wait_for 15 character_found || fail "start $run: no character window"
  first=$(frame_of name Zeppik | awk '{print $1, $2}')
  sleep 5
  now=$(frame_of name Zeppik | awk '{print $1, $2}')
  if grep -qF "$stay" "$T/home/spoken" 2>/dev/null; then
    echo "start $run: the character stays ($first)"
  elif [ "$now" != "$first" ] || [ "$first" != "645 365" ]; then
    moved_runs=$((moved_runs + 1))
  else
    echo "start $run: the character's window never left sway's centre ($first)"
  fi
  kill "$pid" 2>/dev/null
  wait_for 10 wait_gone || kill -9 "$pid" 2>/dev/null
done
echo "the program placed its own windows in $moved_runs of $runs starts"
[ "$moved_runs" = "$runs" ] || fail "the move check gave another answer in $((runs - moved_runs)) of $runs starts"
exit 0
