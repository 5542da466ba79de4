#!/usr/bin/env bash
# Runs the real device-unlock tests on a private session bus with gnome-keyring in a temporary home, restarting the
# keyring daemon between the steps as a new login does: unlocked with the login password, then started locked,
# then unlocked again. Usage: vault_device_session.sh <test program>. Exit 77 means skipped.
set -u
TEST=${1:?test program}
for tool in dbus-run-session gnome-keyring-daemon secret-tool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-device.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_DATA_HOME="$T/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZEPPIK_DEVICE_VAULT="$T/vault"
unset DISPLAY  # the keyring's prompt never shows: a locked keyring stays locked
exec timeout 240 dbus-run-session -- bash -c '
  set -u
  keyring() {  # keyring unlocked|locked: a fresh daemon, as at a login; K is its pid
    if [ "$1" = unlocked ]; then
      printf "login password" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    else
      gnome-keyring-daemon --foreground --components=secrets >/dev/null 2>&1 </dev/null &
    fi
    K=$!
    for _ in $(seq 50); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "true" && return 0
      sleep 0.1
    done
    echo "the keyring daemon did not come up"; exit 77
  }
  stop() { kill "$K" 2>/dev/null; wait "$K" 2>/dev/null; }
  rc=0
  keyring unlocked; "$0" --gtest_filter=RealDeviceUnlock.TurnOn || rc=1; stop
  keyring locked; "$0" --gtest_filter=RealDeviceUnlock.LockedKeyring || rc=1; stop
  keyring unlocked; "$0" --gtest_filter=RealDeviceUnlock.UnlocksAfterLogin || rc=1; stop
  exit $rc' "$TEST"
