#!/usr/bin/env bash
# End-to-end run of the vault window through the real program under Xvfb with openbox. A vault made by the test
# helper through the vault core is waiting; "open my vault" in the chat shows "Zeppik Vault", the passphrase typed
# at a person's pace unlocks it, a login added with Ctrl+N and saved with Ctrl+S is in the file after Ctrl+L locks
# the vault, and after a restart the vault unlocks again with the login still there. Screenshots are kept.
# Usage: vault_e2e.sh <path to zeppik> <path to vault_e2e_helper> <folder for the screenshots>. 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
HELPER=${2:?path to the vault helper}
ARTIFACTS=${3:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
mkdir -p "$ARTIFACTS"

PASS="plum violet river lantern"
VAULT="$XDG_DATA_HOME/Zeppik/Vault"
"$HELPER" create "$VAULT" "$PASS" || fail "the helper could not make a vault"

# send TEXT: typed into the chat input (the row at the bottom of the app window) and sent with Return.
send() { send_to_chat "$1"; }

# titles: the vault's item titles as the core reads them.
titles() { "$HELPER" titles "$VAULT" "$PASS" 2>"$T/helper.err"; }

# open_and_unlock NAME: "open my vault" in the chat, the passphrase typed into the vault window (its field has the
# keyboard), Return. Sets vault (the window id).
open_and_unlock() {
  send "open my vault"
  vault=$(find_window "$pid" '^Zeppik Vault$' 15) || fail "\"open my vault\" did not show the vault window"
  focus_window "$vault"
  sleep 0.5
  import -window "$vault" "$ARTIFACTS/vault_$1_door.png" 2>/dev/null
  type_slowly "$PASS"
  hold Return
  sleep 3
  import -window "$vault" "$ARTIFACTS/vault_$1_list.png" 2>/dev/null
}

# add_login TITLE USER PASSWORD: Ctrl+N, the title (the field has the keyboard), Tab to the user name and the
# password, Ctrl+S.
add_login() {
  focus_window "$vault"
  hold ctrl+n
  sleep 1.5
  type_slowly "$1"
  sleep 0.3
  hold Tab
  sleep 0.5
  type_slowly "$2"
  sleep 0.3
  hold Tab
  sleep 0.5
  type_slowly "$3"
  sleep 0.5
  hold ctrl+s
  sleep 1.5
}

# ---- first run ----

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

open_and_unlock first
add_login "E2E Mail" "ann" "Secret4e2e77"
import -window "$vault" "$ARTIFACTS/vault_first_item.png" 2>/dev/null
titles | grep -qx $'E2E Mail\tLogin' || fail "the login is not in the vault file after Ctrl+S: $(titles)"
focus_window "$vault"
hold ctrl+l
sleep 0.8
import -window "$vault" "$ARTIFACTS/vault_first_locked.png" 2>/dev/null
titles | grep -qx $'E2E Mail\tLogin' || fail "the login did not survive Ctrl+L"
kill -0 "$pid" || fail "the program ended"

# ---- restart: the vault unlocks again and still holds the login ----

kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM"
"$BIN" >"$T/zeppik2.out" 2>"$T/zeppik2.err" &
pid=$!
STARTED+=("$pid")
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at the second start"
sleep 1
open_and_unlock second
# A second login saved now proves the vault opened: the file then holds both.
add_login "E2E Bank" "bob" "Other4e2e88"
got=$(titles)
echo "$got" | grep -qx $'E2E Mail\tLogin' || fail "the first login did not survive the restart: $got"
echo "$got" | grep -qx $'E2E Bank\tLogin' || fail "the vault did not unlock after the restart: $got"
import -window "$vault" "$ARTIFACTS/vault_second_item.png" 2>/dev/null
# Ctrl+W closes the window (and locks the vault).
hold ctrl+w
gone "$pid" '^Zeppik Vault$' 5 || fail "Ctrl+W did not close the vault window"
kill -0 "$pid" || fail "the program ended"
echo "PASS: \"open my vault\" shows Zeppik Vault, the typed passphrase unlocks it, a login saved with Ctrl+S survives" \
  "Ctrl+L and a restart (screenshots in $ARTIFACTS)"
exit 0
