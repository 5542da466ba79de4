#!/usr/bin/env bash
# End-to-end run under headless KWin (kwin_wayland --virtual) with Wayland-native GTK windows (python3-gi,
# GDK_BACKEND=wayland): the program sees them through the KWin script it loads over the session bus. A double-click
# on the character opens the app window again; the character sits on a native window's top; "minimise zeppikprobe"
# minimises that window and only it; "tidy my windows" moves it and "put my windows back" puts it where it was; a
# reminder typed in the chat fires; "peek at zeppikother" walks the character under the other native window; "close
# zeppikprobe" closes the probe alone; "stop the weather" ends the snow (no new flakes) and its window goes, from
# XWayland and from KWin's list, once the last flakes and snow are gone. The test reads the windows through a KWin
# script of its own that
# prints them to KWin's output. The run goes in a mount and network namespace of its own with a fresh /tmp; KWin's
# binary is run from a copy (its file capability is refused in a container). Skipped (77) where that, kwin_wayland or
# python3-gi is missing.
# Usage: kwin_native_e2e.sh <path to zeppik>.
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools kwin_wayland Xwayland dbus-daemon gdbus unshare xdotool xwininfo xprop python3

wl_enter_namespace "$BIN"
wl_fresh_tmp "$(dirname "$BIN")"
E2E_FAIL_LABEL=kwin
T=$(mktemp -d /tmp/zeppik-kwin.XXXXXX)
STARTED=()
trap cleanup EXIT
wl_session
start_kwin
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
wl_native_windows

# ---- the program ----
wait_for 20 kwin_xwayland_up || fail "KWin started no XWayland"
start_zeppik zeppik XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=KDE
W=$(root_window "$ZPID" 20) || fail "no character window"
chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
wl_title_hooks
focus_app() { kwin_script "for (const c of workspace.clientList()) if (c.caption === 'Talk to Zeppik') workspace.activeClient = c;"; }
wl_double_click_opens
wl_sits_on_probe

wl_minimise_alone minimised shown

kwin_script "for (const c of workspace.clientList()) if (c.caption === 'Probe Notes') c.minimized = false;"
move_to "Probe Notes" 300 450 600 300
wait_for 10 probe_placed || fail "the probe did not come back for the tidy"
focus_app
sleep 0.5
wl_tidy_and_put_back

wl_reminder_fires
wl_peek_at_other
wl_close_alone

# ---- the weather: "stop the weather" ends the snow, and its window goes once the last flakes and snow are gone ----
weather_window() {  # the program's viewable weather window (XWayland's view)
  local w
  for w in $(xdotool search --all --pid "$ZPID" --name '^Zeppik weather$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$w"; return 0; }
  done
  return 1
}
# Light points in the top 36 rows of the weather window's picture: flakes coming in.
flakes_on_top() {
  import -window "$1" -crop 1440x36+0+0 +repage "$T/top.png" 2>/dev/null || { echo 0; return; }
  convert "$T/top.png" txt:- 2>/dev/null |
    awk -F'[,:() ]+' '/^[0-9]/ { if ($3 > 150 && $4 > 150 && $5 > 150) n++ } END { print n + 0 }'
}
sky_shown() { weather_window >/dev/null; }
ask 20 "make it snow" sky_shown || fail "no weather window for the snow; said: $(heard)"
sleep 3
sky=$(weather_window)
[ "$(flakes_on_top "$sky")" -gt 0 ] || fail "no flakes coming in at the top while it snows"
stopped=$(heard | grep -oE "Okay, clear skies!|Weather's off." | wc -l)
tell "stop the weather"
stop_said() { [ "$(heard | grep -oE "Okay, clear skies!|Weather's off." | wc -l)" -gt "$stopped" ]; }
wait_for 15 stop_said || fail "no answer to \"stop the weather\": $(heard)"
sleep 2.5
[ "$(flakes_on_top "$sky")" = 0 ] || fail "flakes still come in at the top after the stop"
# Gone from XWayland and from KWin's own list of windows.
sky_gone() { ! weather_window >/dev/null && [ -z "$(frame_of "Zeppik weather")" ]; }
wait_for 60 sky_gone || fail "the weather window stayed after the snow had gone: $(frame_of "Zeppik weather")"
echo "\"stop the weather\": no new flakes, and the weather window went once the snow had gone"

exit 0
