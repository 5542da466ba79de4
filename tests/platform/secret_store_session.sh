#!/usr/bin/env bash
# Runs the real secret-store tests on a private session bus with an unlocked keyring in a temporary home.
# Usage: secret_store_session.sh <test program>. Exit 77 means skipped (no bus, keyring daemon or secret-tool).
set -u
TEST=${1:?test program}
for tool in dbus-run-session gnome-keyring-daemon secret-tool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-secrets.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_DATA_HOME="$T/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZEPPIK_SECRET_SESSION=1
exec timeout 120 dbus-run-session -- sh -c '
  printf "zeppik-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 77
  exec "$0" --gtest_filter="RealSecretStore.*"' "$TEST"
