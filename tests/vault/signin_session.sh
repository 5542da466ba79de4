#!/usr/bin/env bash
# Runs website sign-in against real programs: a private session bus with its own accessibility bus, a temporary
# home whose https handler is the test's own desktop entry (it runs the script named by the tests), and, for the
# browser run, a browser. Usage: signin_session.sh <test program> [gtest filter] [browser program].
# Exit 77 means skipped (no bus, no AT-SPI, no GTK for Python, or no such browser).
set -u
TEST=${1:?test program}
FILTER=${2:-*}
BROWSER_PROGRAM=${3:-}
LAUNCHER=/usr/libexec/at-spi-bus-launcher
command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
[ -x "$LAUNCHER" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
command -v xdg-open >/dev/null 2>&1 || { echo "SKIP: xdg-open (xdg-utils) is not installed"; exit 77; }
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  { echo "SKIP: GTK for Python (python3-gi, gir1.2-gtk-3.0) is not installed"; exit 77; }
if [ -n "$BROWSER_PROGRAM" ]; then
  command -v "$BROWSER_PROGRAM" >/dev/null 2>&1 ||
    { echo "SKIP: no $BROWSER_PROGRAM browser is installed (Debian package $BROWSER_PROGRAM)"; exit 77; }
  command -v openssl >/dev/null 2>&1 || { echo "SKIP: openssl is not installed (for the local site's certificate)"; exit 77; }
fi
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-signin.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
chmod 700 "$XDG_RUNTIME_DIR"
# The https handler: a desktop entry that runs the script the tests write for each case.
export ZEPPIK_SIGNIN_BROWSER_SCRIPT="$T/browser"
printf '#!/bin/sh\nexit 0\n' >"$ZEPPIK_SIGNIN_BROWSER_SCRIPT"
chmod +x "$ZEPPIK_SIGNIN_BROWSER_SCRIPT"
cat >"$XDG_DATA_HOME/applications/zeppik-test-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test browser
Exec=$ZEPPIK_SIGNIN_BROWSER_SCRIPT %u
MimeType=x-scheme-handler/https;
ENTRY
printf '[Default Applications]\nx-scheme-handler/https=zeppik-test-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
export ZEPPIK_A11Y_SESSION=1 GTK_A11Y=atspi NO_AT_BRIDGE=0 ZEPPIK_SIGNIN_TMP="$T" ZEPPIK_SIGNIN_BROWSER="$BROWSER_PROGRAM"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION BROWSER
source "$(dirname "$0")/../support/a11y_session.sh"
run_on_a11y_session 280 "$TEST" --gtest_filter="$FILTER"
