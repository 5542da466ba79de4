#!/usr/bin/env bash
# Runs the real calendar tests on a private session bus in a temporary home, where Evolution Data Server's
# registry and calendar factory start on demand. Usage: calendar_session.sh <test program>.
# Exit 77 means skipped (no dbus-run-session, Evolution Data Server or curl).
set -u
TEST=${1:?test program}
for tool in dbus-run-session curl; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/evolution-calendar-factory ] || { echo "SKIP: evolution-data-server is not installed"; exit 77; }
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-calendar.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CONFIG_HOME="$T/home/.config" XDG_CACHE_HOME="$T/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZEPPIK_CALENDAR_SESSION=1
exec timeout 120 dbus-run-session -- "$TEST" --gtest_filter="RealCalendar.*"
