#!/usr/bin/env bash
# End-to-end run of presentation mode through the real program under Xvfb with openbox, on an Xfce desktop's
# settings: a private session bus where xfconfd starts on demand holds xfdesktop's icon style 2 (file icons).
# "presentation mode" sets it to 0 (no icons) and keeps the old style in memory.txt, "done presenting" puts 2
# back and forgets it. What the character says is read from a recording stand-in for espeak-ng.
# Usage: presentation_e2e.sh <path to zeppik>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo dbus-daemon xfconf-query
e2e_start_desktop presentation
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
mkdir -p "$XDG_DATA_HOME/Zeppik"
e2e_record_speech
touch "$T/spoken"
printf 'name = Sam\nbriefing = false\nmood_checkin = false\ngratitude = false\n' >>"$mem"

e2e_session_bus
export XDG_CURRENT_DESKTOP=XFCE
style() { xfconf-query -c xfce4-desktop -p /desktop-icons/style 2>/dev/null; }
xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 2 || fail "xfconf does not take the style"
[ "$(style)" = 2 ] || fail "the style reads $(style)"

e2e_start_with_chat
pid=$ZPID

chat_send "$chat" "presentation mode"
spoken_match "All clean for your presentation" 20 || fail "presentation mode did not start: $(spoken_text)"
[ "$(style)" = 0 ] || fail "the icons are not hidden: style $(style)"
grep -q '^present_icons_was = xfce:2$' "$mem" || fail "memory.txt does not keep the style: $(grep present "$mem")"

sleep 3
chat_send "$chat" "done presenting"
spoken_match "Your icons are back" 20 || fail "presentation mode did not end: $(spoken_text)"
[ "$(style)" = 2 ] || fail "the style was not put back: $(style)"
grep -q '^present_icons_was' "$mem" && fail "memory.txt still keeps the style"
kill -0 "$pid" || fail "the program ended"
echo "PASS: xfdesktop's icon style hidden, kept in memory.txt and put back"
exit 0
