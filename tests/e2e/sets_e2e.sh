#!/usr/bin/env bash
# End-to-end run of a user's own show through the real program under Xvfb with openbox: on the app window's Fun tab
# the "Moves and Shows" page is opened, the "Gala night" sample is picked in the sets editor and played; its lines
# reach the speech tool (a recording stand-in), its guests' "Zeppik guest ..." windows come on and walk off again;
# Save writes the set's file into the Sets folder; a misspelt first line turns the check line red. Screenshots of
# the editor, the show and the broken line are kept.
# Usage: sets_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert python3
e2e_start_desktop
mkdir -p "$ARTIFACTS"
sets="$XDG_DATA_HOME/Zeppik/Sets"

e2e_record_speech

click_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
  sleep 0.4
}

# text_box: "top bottom" (client-area points) of the editor's white text box: the longest white run down the
# column 300 points from the app window's left.
text_box() {
  import -window "$chat" -depth 8 ppm:- 2>/dev/null | python3 -c '
import sys
d = sys.stdin.buffer.read()
f, p = [], 0
while len(f) < 4:
    while d[p:p+1].isspace(): p += 1
    s = p
    while not d[p:p+1].isspace(): p += 1
    f.append(d[s:p])
p += 1
w, h = int(f[1]), int(f[2])
best, start, run = (0, 0, 0), None, 0
for y in range(h):
    o = p + (y * w + 300) * 3
    white = d[o:o+3] == b"\xff\xff\xff"
    if white:
        if start is None: start = y
        run = y - start + 1
        if run > best[0]: best = (run, start, y)
    else:
        start = None
if best[0] > 100: print(best[1], best[2])
'
}

# tinted WINDOW R G B: true when more than 20 pixels of the window lie within 40 of that colour on each channel
# (text is smoothed, so few pixels are exactly the colour).
tinted() {
  import -window "$1" -depth 8 ppm:- 2>/dev/null | python3 -c '
import sys
want = [int(v) for v in sys.argv[1:4]]
d = sys.stdin.buffer.read()
f, p = [], 0
while len(f) < 4:
    while d[p:p+1].isspace(): p += 1
    s = p
    while not d[p:p+1].isspace(): p += 1
    f.append(d[s:p])
p += 1
n = 0
for i in range(p, len(d) - 2, 3):
    if abs(d[i] - want[0]) < 40 and abs(d[i+1] - want[1]) < 40 and abs(d[i+2] - want[2]) < 40:
        n += 1
sys.exit(0 if n > 20 else 1)
' "$2" "$3" "$4"
}

# to_the_end: the page scrolled to its end, where the editor is.
to_the_end() {
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2))
  xdotool click --repeat 40 --delay 30 5
  sleep 0.6
}

start_zeppik zeppik
pid=$ZPID
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1.5

# 1. The Fun tab (the third of the tab row), then "Moves and Shows" at the top of its page.
give_focus "$chat"
read -r cx cy cw ch <<<"$(geometry "$chat")"
found=""
for x in 185 170 200 215 155 230; do
  click_at $((cx + x)) $((cy + 78))
  [ -n "$(colour_in "$chat" 84 120 230)" ] && { found=1; break; }  # the Sky Shooter tile of the Games page
done
[ -n "$found" ] || fail "no Fun tab"
click_at $((cx + 143)) $((cy + 124))
to_the_end
read -r top bottom <<<"$(text_box)"
[ -n "${top:-}" ] || { import -window "$chat" "$ARTIFACTS/sets_missing.png"; fail "no sets editor on the page"; }
import -window "$chat" "$ARTIFACTS/sets_editor_fresh.png" 2>/dev/null

# 2. "Gala night" in the "Start from:" row (its second row, 54 points above the text box), then Play.
click_at $((cx + 136)) $((cy + top - 54))
sleep 0.5
import -window "$chat" "$ARTIFACTS/sets_editor_gala.png" 2>/dev/null
tinted "$chat" 30 150 105 || fail "the check line is not a success after picking Gala night"
# The buttons sit 65 points above the window's bottom edge while no set is selected (no rename row below).
click_at $((cx + 37)) $((cy + ch - 65))
said_aloud "Ladies and gentlemen, tonight's guests of honour!" 20 || fail "the set's first line was not spoken: $(cat "$T/spoken" 2>/dev/null)"
find_window "$pid" '^Zeppik set$' 5 >/dev/null || fail "no stage window for the set's curtains and spotlight"
find_window "$pid" '^Zeppik guest Basil$' 20 >/dev/null || fail "Basil's guest window did not come"
find_window "$pid" '^Zeppik guest Odette$' 20 >/dev/null || fail "Odette's guest window did not come"
said_aloud "Count Basil Fitzwhistle the Third!" 10 || fail "a later line was not spoken"
sleep 1
import -window root "$ARTIFACTS/sets_gala_show.png" 2>/dev/null
# The guests leave at the end of the set and their windows go.
gone "$pid" '^Zeppik guest Basil$' 150 || fail "Basil's window stayed"
gone "$pid" '^Zeppik guest Odette$' 20 || fail "Odette's window stayed"
said_aloud "Thank you, Count Basil! Thank you, Lady Odette!" 5 || fail "the set's last line was not spoken"
gone "$pid" '^Zeppik set$' 20 || fail "the stage window stayed after the show"

# 3. Save writes the set file.
give_focus "$chat"
read -r cx cy cw ch <<<"$(geometry "$chat")"
to_the_end
read -r top bottom <<<"$(text_box)"
[ -n "${top:-}" ] || fail "the editor went away"
click_at $((cx + 88)) $((cy + ch - 65))
for _ in $(seq 1 50); do [ -f "$sets/gala-night.set" ] && break; sleep 0.1; done
[ -f "$sets/gala-night.set" ] || fail "Save wrote no gala-night.set: $(ls -la "$sets" 2>&1)"
head -n1 "$sets/gala-night.set" | grep -qx "show Gala Night" || fail "the saved set does not begin with its show line"

# 4. A misspelt command on the first line: the check line turns red.
to_the_end
read -r top bottom <<<"$(text_box)"
click_at $((cx + 40)) $((cy + top + 10))
hold ctrl+Home
hold x
sleep 0.5
import -window "$chat" "$ARTIFACTS/sets_editor_broken.png" 2>/dev/null
tinted "$chat" 206 68 68 || fail "no red check line for the broken line"
kill -0 "$pid" || fail "the program ended"
echo "PASS: Gala night played from the sets editor with its lines and guests, Save wrote its file, a broken line showed red"
exit 0
