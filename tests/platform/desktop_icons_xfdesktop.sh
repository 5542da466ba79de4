#!/usr/bin/env bash
# Runs the desktop icon place tests against a real xfdesktop: Xvfb with openbox, a private session bus where
# xfconfd starts on demand, a private home whose desktop folder holds a few files, and xfdesktop drawing them.
# Usage: desktop_icons_xfdesktop.sh <test program> <artifacts folder>. Exit 77 means skipped.
set -u
TEST=${1:?test program}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/../e2e/lib.sh"
e2e_require_tools Xvfb openbox xprop xdotool xwininfo dbus-daemon xfconf-query xfdesktop xdg-user-dir
E2E_SCREEN=1024x768x24 e2e_start_desktop xfdesktop_icons
e2e_session_bus
export XDG_CURRENT_DESKTOP=XFCE
mkdir -p "$HOME/Desktop/Photos" "$ARTIFACTS"
echo "notes" >"$HOME/Desktop/notes.txt"
echo "plan" >"$HOME/Desktop/plan.txt"
[ "$(xdg-user-dir DESKTOP)" = "$HOME/Desktop" ] || fail "xdg-user-dir names $(xdg-user-dir DESKTOP)"

xfdesktop >"$T/xfdesktop.err" 2>&1 &
STARTED+=($!)
# xfdesktop saves every icon's place once it has laid them out.
rc="$XDG_CONFIG_HOME/xfce4/desktop/icons.screen.latest.rc"
for _ in $(seq 1 200); do grep -q "plan.txt" "$rc" 2>/dev/null && break; sleep 0.1; done
grep -q "plan.txt" "$rc" 2>/dev/null || fail "xfdesktop saved no icon places"
sleep 1

ZEPPIK_XFDESKTOP_SESSION=1 ZEPPIK_ARTIFACTS="$ARTIFACTS" timeout 120 "$TEST" --gtest_filter='RealXfdesktop.*'
