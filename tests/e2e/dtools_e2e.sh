#!/usr/bin/env bash
# End-to-end runs of the desk tools under Xvfb with openbox.
# Usage: dtools_e2e.sh <path to zeppik> <folder for the screenshots> <case>
# Cases:
#   screenshot  "take a screenshot" writes "Zeppik Screenshot <date>.png" into Pictures (a real PNG of the screen).
#   tidy        "tidy my desktop" with three screenshots on a temporary Desktop moves them into Desktop/Screenshots,
#               leaving other files alone; "put it back" returns them.
#   sticky      "stick a note: call the bank" shows a sticky that is still there after a restart.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import file
e2e_start_desktop "$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
touch "$T/spoken"

# The user folders, as xdg-user-dir reads them.
mkdir -p "$XDG_CONFIG_HOME" "$HOME/Desktop" "$HOME/Pictures" "$HOME/Downloads"
cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<DIRS
XDG_DESKTOP_DIR="\$HOME/Desktop"
XDG_DOWNLOAD_DIR="\$HOME/Downloads"
XDG_PICTURES_DIR="\$HOME/Pictures"
DIRS

send() { chat_send "$chat" "$1"; }
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

start() {
  start_zeppik "$1"
  pid=$ZPID
  find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
}

shot_files() { ls "$HOME/Pictures" 2>/dev/null | grep -E '^Zeppik Screenshot [0-9]{4}-[0-9]{2}-[0-9]{2} at [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.png$'; }
three_moved() { [ "$(ls "$HOME/Desktop/Screenshots" 2>/dev/null | wc -l)" = 3 ]; }
three_back() { [ "$(ls "$HOME/Desktop" | grep -c '^Screenshot ')" = 3 ]; }

case "$CASE" in
screenshot)
  start zeppik
  send "take a screenshot"
  wait_for 20 spoken_has "Say cheese!" || fail "no opening line: $(spoken_text)"
  wait_for 30 shot_files >/dev/null || fail "no screenshot in Pictures: $(ls -la "$HOME/Pictures")"
  f="$HOME/Pictures/$(shot_files | head -n1)"
  file "$f" | grep -q "PNG image data, 1440 x 900" || fail "not a picture of the screen: $(file "$f")"
  wait_for 20 spoken_has "Got it! Saved to your Pictures." || fail "no result line: $(spoken_text)"
  cp "$f" "$ARTIFACTS/dtools_screenshot.png"
  echo "PASS: the screenshot landed in Pictures"
  ;;
tidy)
  for n in 1 2 3; do echo "shot $n" >"$HOME/Desktop/Screenshot 2026-01-0$n at 10.00.00.png"; done
  echo "keep" >"$HOME/Desktop/notes.txt"
  start zeppik
  send "tidy my desktop"
  wait_for 30 three_moved || fail "the screenshots were not swept: $(ls -R "$HOME/Desktop")"
  [ -f "$HOME/Desktop/notes.txt" ] || fail "another file was moved"
  wait_for 20 spoken_has "Swept 3 screenshots into the Screenshots folder on your Desktop." || fail "no tidy line: $(spoken_text)"
  sleep 3
  send "put it back"
  wait_for 30 three_back || fail "the screenshots did not come back: $(ls -R "$HOME/Desktop")"
  wait_for 20 spoken_has "Put 3 things back where they were." || fail "no put-back line: $(spoken_text)"
  [ "$(cat "$HOME/Desktop/Screenshot 2026-01-02 at 10.00.00.png")" = "shot 2" ] || fail "a file came back changed"
  [ -d "$HOME/Desktop/Screenshots" ] && fail "the empty Screenshots folder stayed"
  echo "PASS: three screenshots swept and put back"
  ;;
sticky)
  start first
  send "stick a note: call the bank"
  wait_for 20 spoken_has "Slapped it up there! (Sticky 1" || fail "no sticky line: $(spoken_text)"
  wait_for 10 grep -qxF "sticky = Call the bank" "$mem" || fail "the sticky was not saved: $(grep sticky "$mem")"
  overlay_up() { xdotool search --onlyvisible --pid "$pid" --name '^Zeppik desk_items$' >/dev/null 2>&1; }
  wait_for 15 overlay_up || fail "no sticky overlay"
  sleep 1
  import -window root "$ARTIFACTS/dtools_sticky.png" 2>/dev/null
  kill "$pid"
  wait_exit "$pid" 20
  start second
  sleep 2
  grep -qxF "sticky = Call the bank" "$mem" || fail "the sticky was lost over the restart"
  overlay_up() { xdotool search --onlyvisible --pid "$pid" --name '^Zeppik desk_items$' >/dev/null 2>&1; }
  wait_for 15 overlay_up || fail "no sticky overlay after the restart"
  import -window root "$ARTIFACTS/dtools_sticky_after_restart.png" 2>/dev/null
  echo "PASS: the sticky shows and survives a restart"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
