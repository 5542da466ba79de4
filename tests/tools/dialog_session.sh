#!/usr/bin/env bash
# Runs the Sharpshooter's real-dialog tests on a private session bus with its own accessibility bus, in a
# temporary home. Usage: dialog_session.sh <test program>. Exit 77 means skipped (no bus, AT-SPI, GTK for Python).
set -u
TEST=${1:?test program}
LAUNCHER=/usr/libexec/at-spi-bus-launcher
command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
[ -x "$LAUNCHER" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  { echo "SKIP: GTK for Python (python3-gi, gir1.2-gtk-3.0) is not installed"; exit 77; }
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-a11y.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_CONFIG_HOME="$T/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZEPPIK_A11Y_SESSION=1 GTK_A11Y=atspi NO_AT_BRIDGE=0
source "$(dirname "$0")/../support/a11y_session.sh"
run_on_a11y_session 280 "$TEST"
