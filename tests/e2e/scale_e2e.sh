#!/usr/bin/env bash
# The real program on a HiDPI screen under Xvfb with openbox: with Xft.dpi 192 in the root window's resources (as a
# desktop writes them) the character's and the app window's windows are twice their size in pixels; with 96 they
# are as they always were, and a new Xft.dpi written while the program runs is followed at once. Screenshots of
# the character, the app window and a bubble at scale 2 are kept.
# A double-click on the figure at scale 2 opens the app window. GDK_SCALE set by the user does the same without
# Xft.dpi.
# Usage: scale_e2e.sh <path to zeppik> <folder for the screenshots> <case: double|follow|env>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
export E2E_SCREEN=2880x1800x24
e2e_start_desktop "$CASE"
mkdir -p "$ARTIFACTS"

case "$CASE" in
  double)
    set_dpi 192
    start_zeppik zeppik
    root=$(sized_window "$ZPID" 300 340) || fail "no 300x340 character window at Xft.dpi 192"
    chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
    read -r _ _ cw ch <<<"$(geometry "$chat")"
    [ "$cw" = 1000 ] && [ "$ch" = 1120 ] || fail "the app window is ${cw}x${ch}, not 1000x1120"
    sleep 2  # the character has landed and the app window has its first page drawn
    import -window "$chat" "$ARTIFACTS/scale2_app_window.png" 2>"$T/import.err" || fail "no screenshot of the app window"
    import -window "$root" "$ARTIFACTS/scale2_character.png" 2>>"$T/import.err" || fail "no screenshot of the character"
    # Muting (Ctrl+Alt+M) says so in the bubble above the character, once the app window (which the bubble may be
    # under) is closed.
    focus_window "$chat"
    hold ctrl+w
    gone "$ZPID" '^Talk to Zeppik$' 5 || fail "Ctrl+W did not close the app window"
    xdotool keydown ctrl+alt+m 2>/dev/null; sleep 0.2; xdotool keyup ctrl+alt+m 2>/dev/null
    bubble=$(find_window "$ZPID" '^Zeppik says$' 10) || fail "no bubble after Ctrl+Alt+M"
    sleep 0.5
    read -r _ _ bw bh <<<"$(geometry "$bubble")"
    echo "bubble ${bw}x${bh}"
    import -window "$bubble" "$ARTIFACTS/scale2_bubble.png" 2>>"$T/import.err" || fail "no screenshot of the bubble"
    [ "$bw" -ge 200 ] && [ "$bh" -ge 80 ] || fail "the bubble is ${bw}x${bh}, not twice its size"
    # The figure takes the pointer where it is drawn at its pixel size: a double-click on it opens the app window
    # again. A pose that changed while its picture was read may miss: a few tries.
    chat=
    for _ in 1 2 3; do
      read -r dx dy _ _ <<<"$(figure_offset "$root")"
      xdotool mousemove --window "$root" "$dx" "$dy" click --repeat 2 --delay 90 1
      chat=$(find_window "$ZPID" '^Talk to Zeppik$' 3) && break
    done
    [ -n "$chat" ] || fail "a double-click on the character at scale 2 did not open the app window"
    read -r _ _ cw ch <<<"$(geometry "$chat")"
    [ "$cw" = 1000 ] && [ "$ch" = 1120 ] || fail "the app window opened at ${cw}x${ch}, not 1000x1120"
    ;;
  follow)
    set_dpi 96
    start_zeppik zeppik
    sized_window "$ZPID" 150 170 >/dev/null || fail "no 150x170 character window at Xft.dpi 96"
    chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
    read -r _ _ cw ch <<<"$(geometry "$chat")"
    [ "$cw" = 500 ] && [ "$ch" = 560 ] || fail "the app window is ${cw}x${ch}, not 500x560"
    set_dpi 192
    # Within a second.
    sized_window "$ZPID" 300 340 1 >/dev/null || fail "the character's window did not follow Xft.dpi 192"
    sized_window "$ZPID" 1000 1120 1 >/dev/null || fail "the app window did not follow Xft.dpi 192"
    set_dpi 96
    sized_window "$ZPID" 150 170 1 >/dev/null || fail "the character's window did not follow Xft.dpi 96 again"
    ;;
  env)
    # No Xft.dpi, but the user's GDK_SCALE (QT_SCALE_FACTOR behind it).
    start_zeppik zeppik GDK_SCALE=2 QT_SCALE_FACTOR=1
    sized_window "$ZPID" 300 340 >/dev/null || fail "no 300x340 character window with GDK_SCALE=2"
    chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
    read -r _ _ cw ch <<<"$(geometry "$chat")"
    [ "$cw" = 1000 ] && [ "$ch" = 1120 ] || fail "the app window is ${cw}x${ch}, not 1000x1120"
    ;;
  *) fail "no such case: $CASE" ;;
esac
kill -0 "$ZPID" || fail "the program ended"
echo PASS
