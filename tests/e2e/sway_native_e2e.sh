#!/usr/bin/env bash
# End-to-end run under headless sway with Wayland-native windows (GTK through python3-gi, GDK_BACKEND=wayland): the
# program sees them through sway's IPC. A double-click on the character opens the app window again; the character
# perches on a native window's top; "minimise zeppikprobe" minimises that window and only it (sway's scratchpad);
# "tidy my windows" moves it and "put my windows back" puts it where it was; a reminder typed in the chat fires; "peek
# at zeppikother" walks the character under the other native window; "close zeppikprobe" closes the probe alone.
# The program places its own XWayland windows through sway, so the character is not held centred.
# sway refuses to run as root: as root the run goes as ZEPPIK_E2E_USER (zptest where there is one, else nobody).
# Skipped (77) without sway, XWayland, python3-gi's GTK or an unprivileged user.
# Usage: sway_native_e2e.sh <path to zeppik>.
set -u

BIN=${1:?path to the zeppik binary}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools sway swaymsg Xwayland xwininfo xdotool python3

wl_sway_user
wl_sway_scratch swaynative
# The test's own native windows float where it puts them (a tiled window would fill the screen).
cat >"$T/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1440x900
xwayland enable
for_window [app_id="zeppikprobe"] floating enable, resize set 600 px 300 px, move absolute position 300 px 450 px
for_window [app_id="zeppikother"] floating enable, resize set 400 px 250 px, move absolute position 1000 px 100 px
CONF
wl_sway_speech
wl_write_probe "$T/probe.py"
chmod 644 "$T/probe.py"

as_user python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  { echo "SKIP: python3-gi with GTK 3 is missing"; exit 77; }

start_sway
sock_found() { sock=$(ls "$T"/run/sway-ipc.*.sock 2>/dev/null | head -n1); [ -n "$sock" ]; }
wait_for 10 sock_found || fail "sway opened no IPC socket"
wait_for 10 display_found || fail "XWayland opened no display"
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
wl_sway_memory
# No pastime of the character's own (a swing, a game of hoops) comes between it and the windows it is asked about:
# on a loaded machine two such, one after the other, let both asks for the peek go by.
printf 'quirks = false\n' >>"$T/home/.local/share/Zeppik/memory.txt"
x XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" SWAYSOCK="$sock" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
STARTED+=($!)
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
  sway_app_place
  sway_type_line "$1"
}

# ---- the app window: open at start; closed with Ctrl+W, a double-click on the character opens it again ----
wait_for 15 app_viewable || fail "no app window at start"
W=$(x xdotool search --all --pid "$pid" --name '^Zeppik$' 2>/dev/null | head -n1)
focus_app() { sway_msg "[title=\"^Talk to Zeppik\$\"] focus" >/dev/null; }
xdo() { x "$@"; }
app_open() { app_viewable && chat=$app; }
char_place() { frame_of name Zeppik; }
heard() { tr '\n' ' ' <"$T/home/spoken"; }
wl_double_click_opens
# The bubble never covers the character: every time it shows, it ends above the figure's head (the top 40 points of
# the character's window are empty above the head), where sway would have centred it over the character.
# A bubble's window just shown is centred by sway the moment sway takes it on, before any place can reach it (a place
# sent earlier matched nothing); the program puts it back a few milliseconds later. A reading that lands in that moment
# is read again: the bubble fails only where it stays over the character.
bubble_covers() {
  read -r bx by bw bh _ <<<"$(frame_of name 'Zeppik says')"
  read -r cx cy cw ch _ <<<"$(frame_of name Zeppik)"
  [ -n "${bx:-}" ] && [ -n "${cx:-}" ] || return 1
  ox=$(( (bx + bw < cx + cw ? bx + bw : cx + cw) - (bx > cx ? bx : cx) ))
  oy=$(( (by + bh < cy + ch ? by + bh : cy + ch) - (by > cy ? by : cy) ))
  [ "$ox" -gt 10 ] && [ "$oy" -gt 40 ]
}
for _ in $(seq 1 20); do
  if bubble_covers; then
    first="($bx $by $bw $bh)"
    bubble_covers && fail "the bubble $first, read again ($bx $by $bw $bh), covers the character ($cx $cy $cw $ch)"
  fi
  sleep 0.1
done

probe_frame() { frame_of app_id zeppikprobe; }
other_frame() { frame_of app_id zeppikother; }
tell() { send_line "$1"; }
where_both() { echo "character $(frame_of name Zeppik), window $(frame_of app_id zeppikprobe)"; }
sit_report() { where_both; }
wl_sits_on_probe

# ---- minimise it by name: that window and only it ----
wl_minimise_alone __i3_scratch 1

# ---- tidy, then put back ----
sway_msg '[app_id="zeppikprobe"] scratchpad show, [app_id="zeppikprobe"] move absolute position 300 px 450 px' >/dev/null
wait_for 10 probe_shown || fail "the probe did not come back for the tidy"
wl_tidy_and_put_back

wl_reminder_fires
wl_peek_at_other
wl_close_alone

# A request that has nothing to do with the weather never says the whole-screen weather's line.
left_out="This desktop won't let clicks pass through a window over the whole screen, so I'll leave that out here."
said_before=$(grep -cF "$left_out" "$T/home/spoken")
send_line "go for a walk"
sleep 8
[ "$(grep -cF "$left_out" "$T/home/spoken")" -gt "$said_before" ] && fail "\"go for a walk\" said the weather's line: $(tr '\n' ' ' <"$T/home/spoken")"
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
