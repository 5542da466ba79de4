#!/usr/bin/env bash
# End-to-end run under headless GNOME Shell with Zeppik's extension and Wayland-native GTK windows (python3-gi,
# GDK_BACKEND=wayland): the program sees them through the extension on the session bus. A double-click on the
# character opens the app window again; the character sits on a native window's top; "minimise zeppikprobe"
# minimises that window and only it; "tidy my windows" moves it and "put my windows back" puts it where it was; a
# reminder typed in the chat fires; "peek at zeppikother" walks the character under the other native window; "close
# zeppikprobe" closes the probe alone. With the extension installed but off, the program says once how to turn it
# on. The run goes in a mount and network namespace of its own with a fresh /tmp, a private system bus (the shell
# needs one) and a fresh runtime folder; it is skipped (77) where that, gnome-shell or python3-gi is missing.
# Usage: gnome_native_e2e.sh <path to zeppik> <the extension's folder>.
set -u

BIN=${1:?path to the zeppik binary}
EXT=${2:?the extension folder}
BIN=$(realpath "$BIN")
EXT=$(realpath "$EXT")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools gnome-shell Xwayland dbus-daemon gdbus gsettings unshare xdotool xwininfo python3

wl_enter_namespace "$BIN" "$EXT"
wl_fresh_tmp "$(dirname "$BIN")" "$EXT"
# The shell needs a system bus: a private one, over the host's.
mkdir -p /run/systemd /run/dbus
mount -t tmpfs tmpfs /run/systemd && mount -t tmpfs tmpfs /run/dbus || { echo "SKIP: no private /run/dbus"; exit 77; }

E2E_FAIL_LABEL=gnome
T=$(mktemp -d /tmp/zeppik-gnome.XXXXXX)
STARTED=()
trap cleanup EXIT
system_bus_pid=$(dbus-daemon --system --fork --print-pid) || { echo "SKIP: no private system bus"; exit 77; }
STARTED+=($system_bus_pid)
wl_session
mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
uuid=zeppik-windows@zeppik.quorvane.com
cp -r "$EXT" "$XDG_DATA_HOME/gnome-shell/extensions/$uuid"
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "['$uuid']"

shell_up() {
  gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
    --method com.quorvane.Zeppik.Windows.List >/dev/null 2>&1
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
wl_native_windows
wait_for 20 mutter_xwayland_up || true  # GNOME Shell starts XWayland when an X client comes

# ---- the program ----
start_zeppik zeppik XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=GNOME
wait_for 20 mutter_xwayland_up || fail "GNOME Shell started no XWayland for the program"
W=$(root_window "$ZPID" 20) || fail "no character window"
chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
wl_title_hooks
focus_app() {
  gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
    --method com.quorvane.Zeppik.Windows.Act "$(frame_of "Talk to Zeppik" | awk '{print $6}')" raise >/dev/null
}
wl_double_click_opens
wl_sits_on_probe

wl_minimise_alone minimised shown

id=$(frame_of "Probe Notes" | awk '{print $6}')
gdbus call --session --dest org.gnome.Shell --object-path /com/quorvane/Zeppik/Windows \
  --method com.quorvane.Zeppik.Windows.Act "$id" raise >/dev/null
move_to "Probe Notes" 300 450 600 300
wait_for 10 probe_placed || fail "the probe did not come back for the tidy"
# The raised window took the keyboard: the shell gives it back to the app window (as a click on it would).
focus_app
sleep 0.5
wl_tidy_and_put_back

wl_reminder_fires
wl_peek_at_other
wl_close_alone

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
