#!/usr/bin/env bash
# Runs the real desktop icon setting tests on a private session bus in a temporary home, where xfconfd starts on
# demand. Usage: desktop_icons_session.sh <test program>. Exit 77 means skipped (no dbus-run-session or xfconf).
set -u
TEST=${1:?test program}
for tool in dbus-run-session xfconf-query; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-icons.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZEPPIK_XFCONF_SESSION=1
exec timeout 60 dbus-run-session -- "$TEST" --gtest_filter="RealXfconf.*"
