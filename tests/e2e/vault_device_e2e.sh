#!/usr/bin/env bash
# End-to-end run of "Unlock on this device" through the real program under Xvfb with openbox, on a private session
# bus with gnome-keyring unlocked by a login password, as after a login: the vault made by the test helper has a
# device slot whose key is in the login keyring (put there with secret-tool, as the program does when it is turned
# on). "open my vault" shows the door with "Unlock on this device"; a click on it opens the vault without the
# passphrase (a login added with Ctrl+N and saved with Ctrl+S is then in the file). With the keyring's item gone the
# same click leaves the vault shut and says the key isn't there any more. Screenshots are kept.
# Usage: vault_device_e2e.sh <path to zeppik> <path to vault_e2e_helper> <folder for the screenshots>. 77: skipped.
set -u

BIN=${1:?path to the zeppik binary}
HELPER=${2:?path to the vault helper}
ARTIFACTS=${3:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
if [ -z "${ZEPPIK_E2E_SESSION_BUS:-}" ]; then
  e2e_require_tools dbus-run-session dbus-send gnome-keyring-daemon secret-tool
  export ZEPPIK_E2E_SESSION_BUS=1
  exec timeout 170 dbus-run-session -- bash "$0" "$@"
fi
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop vault-device
mkdir -p "$ARTIFACTS"

printf "login password" | gnome-keyring-daemon --foreground --unlock --components=secrets >"$T/keyring.log" 2>&1 &
STARTED+=($!)
e2e_wait_for_bus_name org.freedesktop.secrets || fail "the keyring daemon did not come up"

PASS="plum violet river lantern"
VAULT="$XDG_DATA_HOME/Zeppik/Vault"
"$HELPER" create "$VAULT" "$PASS" || fail "the helper could not make a vault"
IFS=$'\t' read -r ACCOUNT KEY <<<"$("$HELPER" device-on "$VAULT" "$PASS")" || fail "no device slot"
printf '%s' "$KEY" | secret-tool store --label="Zeppik Vault (unlock on this device)" \
  service com.quorvane.zeppik.vault-device account "$ACCOUNT" || fail "secret-tool could not store the key"

e2e_start_with_chat
pid=$ZPID

# unlock_on_device NAME: "open my vault", then a click on the door's "Unlock on this device" (the card's last
# button, across the card, 348 points down the window's client area).
unlock_on_device() {
  send_to_chat "open my vault"
  vault=$(find_window "$pid" '^Zeppik Vault$' 15) || fail "\"open my vault\" did not show the vault window"
  focus_window "$vault"
  sleep 0.8
  import -window "$vault" "$ARTIFACTS/vault_device_$1_door.png" 2>/dev/null
  read -r vx vy vw vh <<<"$(geometry "$vault")"
  xdotool mousemove --sync $((vx + vw / 2)) $((vy + 348))
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 3
  import -window "$vault" "$ARTIFACTS/vault_device_$1_after.png" 2>/dev/null
}

unlock_on_device unlocked
# A login saved now proves the vault opened without the passphrase.
focus_window "$vault"
hold ctrl+n
sleep 1.5
type_slowly "E2E Device"
sleep 0.5
hold ctrl+s
sleep 1.5
"$HELPER" titles "$VAULT" "$PASS" 2>"$T/helper.err" | grep -qx $'E2E Device\tLogin' ||
  fail "the vault did not open on this device: $("$HELPER" titles "$VAULT" "$PASS" 2>&1)"
hold ctrl+w
gone "$pid" '^Zeppik Vault$' 5 || fail "Ctrl+W did not close the vault window"

# The keyring's item removed: the click finds no key, and the vault stays shut.
secret-tool clear service com.quorvane.zeppik.vault-device account "$ACCOUNT"
unlock_on_device missing
focus_window "$vault"
hold ctrl+n
sleep 1
hold ctrl+s
sleep 1
count=$("$HELPER" titles "$VAULT" "$PASS" 2>/dev/null | wc -l)
[ "$count" = 1 ] || fail "the vault opened without its key: $count items"
kill -0 "$pid" || fail "the program ended"
echo "PASS: \"Unlock on this device\" opened the vault with the key from the login keyring, and not without it" \
  "(screenshots in $ARTIFACTS)"
exit 0
