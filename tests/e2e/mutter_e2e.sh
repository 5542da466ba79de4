#!/usr/bin/env bash
# End-to-end run under GNOME's compositor, headless mutter, through XWayland: the flows work as on X11. The
# character appears, is kept above an xterm that is raised over it, walks, is carried by a drag and comes down, a
# reminder asked for in the chat fires, and "make it snow" then "stop the weather" leaves no weather window behind.
# XWayland takes the first free display number itself, so the run goes in a mount and network namespace of its own
# (unshare, a fresh /tmp inside it), away from the other cases' X servers; it is skipped (77) where that or mutter
# is not to be had. Screenshots go to the folder given.
# Usage: mutter_e2e.sh <path to zeppik> <folder for the screenshots>.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
BIN=$(realpath "$BIN")
mkdir -p "$ARTIFACTS"
ARTIFACTS=$(realpath "$ARTIFACTS")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools mutter Xwayland dbus-daemon unshare xterm xdotool xwininfo xprop import python3

# The artifacts folder and the build may lie under /tmp, which the namespace hides: they are bound back in.
wl_enter_namespace "$BIN" "$ARTIFACTS"
wl_fresh_tmp "$(dirname "$BIN")" "$ARTIFACTS"

E2E_FAIL_LABEL=mutter
T=$(mktemp -d /tmp/zeppik-mutter.XXXXXX)
STARTED=()
trap cleanup EXIT
wl_session

# ---- the compositor ----
start_mutter

# shot WINDOW NAME: the window as XWayland holds it, to ARTIFACTS/NAME.png (a rootless XWayland has no picture of
# its root window: each window is taken alone).
shot() { import -window "$1" "$ARTIFACTS/$2.png" 2>>"$T/import.err" || fail "no screenshot $2: $(tail -n1 "$T/import.err")"; }

# ---- the run ----
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" start_zeppik zeppik
W=$(root_window "$ZPID" 20) || fail "no character window"
chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 2
shot "$W" mutter_character

# 1. The character is not told that it must stay put: moves hold here.
sleep 3
if grep -qF "won't let me move my own windows" "$T/spoken" 2>/dev/null; then
  fail "the character says it must stay put under mutter: $(spoken_text)"
fi

# 2. It walks: its window's place changes along the floor (it goes to its home first, or wanders).
read -r x0 y0 < <(root_xy "$W")
moved=
for _ in $(seq 1 120); do
  read -r x y < <(root_xy "$W")
  if [ $((x - x0)) -ge 5 ] || [ $((x0 - x)) -ge 5 ]; then moved="$x0 -> $x"; break; fi
  sleep 0.1
done
if [ -z "$moved" ]; then
  # One seated at its home from the start: asked to get up and go.
  chat_send "$chat" "go for a walk"
  sleep 1
  read -r x0 _ < <(root_xy "$W")
  for _ in $(seq 1 120); do
    read -r x _ < <(root_xy "$W")
    if [ $((x - x0)) -ge 5 ] || [ $((x0 - x)) -ge 5 ]; then moved="$x0 -> $x"; break; fi
    sleep 0.1
  done
fi
[ -n "$moved" ] || fail "the character's window never moved: at $(root_xy "$W")"
echo "walks: x $moved"

# 3. Kept above: an xterm raised and focused over the character stays below it.
read -r cx cy < <(root_xy "$W")
xterm -geometry 60x20+$((cx > 300 ? cx - 200 : 0))+$((cy > 200 ? cy - 150 : 0)) -T "a terminal" >"$T/xterm.out" 2>"$T/xterm.err" &
STARTED+=($!)
term=$(find_window $! '^a terminal$' 10) || fail "the xterm shows no window"
give_focus "$term"
sleep 1
# The stacking order of the top-level windows, bottom first: mutter stacks XWayland's windows as any X manager.
above=$(python3 - "$W" "$term" <<'EOF'
import subprocess, sys
out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
ids = [int(l.split()[0], 16) for l in out.splitlines() if l.strip().startswith("0x")]
# xwininfo lists the children top first.
def frame_index(win):
    win = int(win, 0)
    for i, top in enumerate(ids):
        tree = subprocess.run(["xwininfo", "-tree", "-id", hex(top)], capture_output=True, text=True).stdout
        if top == win or ("0x%x " % win) in tree:
            return i
    return None
c, t = frame_index(sys.argv[1]), frame_index(sys.argv[2])
print("yes" if c is not None and t is not None and c < t else "no %s %s" % (c, t))
EOF
)
[ "$above" = yes ] || fail "the xterm raised over the character is stacked above it ($above)"
xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the character's window is not kept above: $(xprop -id "$W" _NET_WM_STATE)"
echo "kept above the focused xterm"

# 4. A drag carries it up and across; let go, it comes down to where it walks.
read -r x0 y0 < <(root_xy "$W")
read -r fx fy _ _ <<<"$(figure_offset "$W")"
xdotool mousemove --window "$W" "$fx" "$fy" mousedown 1
eval "$(xdotool getmouselocation --shell | sed 's/^/M_/')"
[ "$M_X" -lt 720 ] && dx=15 || dx=-15
for i in $(seq 1 20); do
  xdotool mousemove $((M_X + dx * i)) $((M_Y - 15 * i))
  sleep 0.05
done
sleep 0.4
read -r hx hy < <(root_xy "$W")
xdotool mouseup 1
[ "$hy" -le $((y0 - 200)) ] || fail "held at y $hy, not carried up from $y0"
[ $((hx - x0)) -ge 150 ] || [ $((x0 - hx)) -ge 150 ] || fail "held at x $hx, not carried across from $x0"
down() { read -r _ y < <(root_xy "$W"); [ "$y" -ge $((y0 - 12)) ]; }
wait_for 10 down || fail "did not come down after the drop: $(root_xy "$W") (was at $x0 $y0)"
echo "carried from ($x0, $y0) to ($hx, $hy) and came down"

# 5. A reminder from the chat fires: its sign comes up and the reminder is said.
chat_send "$chat" "get up"
sleep 2
chat_send "$chat" "remind me to stretch in 3 seconds"
sign=$(find_window "$ZPID" '^Zeppik reminder$' 20) || fail "no reminder sign came up: $(spoken_text)"
spoken_match "stretch" 10 || fail "the reminder was not said: $(spoken_text)"
shot "$sign" mutter_reminder
echo "the reminder fired"
gone "$ZPID" '^Zeppik reminder$' 15 || fail "the reminder sign stayed up"

# 6. Snow, then its stop: every weather window goes once the last flakes are down.
chat_send "$chat" "make it snow"
spoken_match "Ooh, it's snowing!" 15 || fail "the snow did not start: $(spoken_text)"
sky=$(find_window "$ZPID" '^Zeppik weather$' 5) || fail "no weather window under mutter"
sleep 1
shot "$sky" mutter_snow
chat_send "$chat" "stop the weather"
spoken_match "Okay, clear skies!|Weather's off." 10 || fail "no reply to the stop: $(spoken_text)"
gone "$ZPID" '^Zeppik weather$' 60 || fail "a weather window stayed up after the snow had gone"
kill -0 "$ZPID" || fail "the program ended"
echo "PASS: under mutter through XWayland the character walks, stays above an xterm, is dragged, a reminder fires and the snow's windows go"
