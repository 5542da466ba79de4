#!/usr/bin/env bash
# End-to-end run of the online services through the real program under Xvfb with openbox, against a maker server
# on this computer (zeppik_test_maker_server):
#   - the signed news item is fetched and kept; Home offers "What's new"; What's new lists it, and the unread
#     count clears (news_seen in memory.txt holds its id);
#   - on the Account page a sign-up goes out, the code typed as "123 456" confirms the address, Log out and Log in
#     end in "You're logged in." with the greeting spoken;
#   - with dbus-run-session and gnome-keyring-daemon installed, the token is kept in the desktop's secret store and
#     the user is still logged in after a restart (the session check sends the kept token).
# Usage: online_e2e.sh <zeppik> <maker server> <test key PEM> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
SERVER=${2:?path to the test maker server}
KEY=${3:?the test key pair}
ARTIFACTS=${4:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop online
mkdir -p "$ARTIFACTS" "$T/bin"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

keyring=0
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then keyring=1; fi

# A recording stand-in for the speech tool and for xdg-open.
cat >"$T/bin/espeak-ng" <<STUB
#!/bin/sh
case " \$* " in
  *" --voices"*) exit 0 ;;
esac
cat >>"$T/spoken"
echo >>"$T/spoken"
STUB
cat >"$T/bin/xdg-open" <<STUB
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a" >>"$T/opened"; done
STUB
# Inside its own session bus: an unlocked keyring (its pid kept to be ended), then the program (its pid kept).
cat >"$T/bin/with-keyring" <<STUB
#!/bin/sh
printf 'e2e-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$T/keyring.out" 2>&1 &
echo \$! >>"$T/keyring.pids"
sleep 0.5
echo \$\$ >"$T/zpid"
exec "\$@"
STUB
chmod +x "$T/bin/espeak-ng" "$T/bin/xdg-open" "$T/bin/with-keyring"
export PATH="$T/bin:$PATH"

end_keyrings() {
  local p
  [ -f "$T/keyring.pids" ] && for p in $(cat "$T/keyring.pids"); do kill "$p" 2>/dev/null; done
  cleanup
}
trap end_keyrings EXIT

"$SERVER" "$T/port" "$T/requests" "$KEY" >"$T/server.out" 2>"$T/server.err" &
STARTED+=($!)
for _ in $(seq 1 100); do [ -s "$T/port" ] && break; sleep 0.05; done
[ -s "$T/port" ] || fail "the maker server did not start"
port=$(cat "$T/port")
export ZEPPIK_MAKER_API="http://127.0.0.1:$port"

title='^Talk to Zeppik$'

start() {
  if [ "$keyring" = 1 ]; then
    rm -f "$T/zpid"
    dbus-run-session -- "$T/bin/with-keyring" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
    session=$!
    STARTED+=("$session")
    for _ in $(seq 1 100); do [ -s "$T/zpid" ] && break; sleep 0.05; done
    pid=$(cat "$T/zpid")
  else
    "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
    pid=$!
    STARTED+=("$pid")
  fi
  find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
  chat=$(find_window "$pid" "$title" 15) || fail "no app window at start"
  sleep 1
}

# stop: the program ends; its keyring and its session bus (ended by dbus-run-session itself) with it.
stop() {
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if [ "$keyring" = 1 ]; then
    [ -f "$T/keyring.pids" ] && for p in $(cat "$T/keyring.pids"); do kill "$p" 2>/dev/null; done
    for _ in $(seq 1 100); do kill -0 "$session" 2>/dev/null || break; sleep 0.05; done
  fi
}


# The buttons at the right end of the tab row: 1 Help, 2 Account, 3 Settings.
page_button() {
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  click_in "$chat" $((cw - 12 - 15 - ($1 - 1) * 32)) 78
}

# say_keys TEXT: typed into the focused field at a person's pace.
say_keys() { xdotool type --delay 70 -- "$1"; sleep 0.2; }

shot() { timeout 20 import -window "$chat" "$ARTIFACTS/$1.png" 2>"$T/import.err" || fail "no screenshot $1"; }

# wait_for FILE PATTERN SECONDS: true once the file holds a line matching the pattern.
wait_for() {
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

start
focus_window "$chat"

# ---- news: fetched 3 s after the start, checked, kept ----
wait_for "$T/requests" '^GET /zeppik/v1/news' 10 || fail "no news request"
wait_for "$mem" '^news = ' 10 || fail "the signed feed was not kept"
# Home: the What's new button with the count; What's new lists the item, and every listed item is then seen.
# A click on a loaded machine can be lost (or taken by the character passing over the window's top): the tab is
# clicked again until the item is seen.
for _ in 1 2 3; do
  focus_window "$chat"
  click_in "$chat" 40 78
  # The "More" card with the What's new button is the Home page's last: the page is scrolled to its end.
  xdotool mousemove --sync $(( $(geometry "$chat" | cut -d' ' -f1) + 250 )) $(( $(geometry "$chat" | cut -d' ' -f2) + 400 ))
  for _ in $(seq 1 15); do xdotool click 5; sleep 0.05; done
  sleep 0.5
  shot online_e2e_home
  click_in "$chat" 100 517
  wait_for "$mem" '^news_seen = skates-1' 5 && break
done
grep -q '^news_seen = skates-1' "$mem" || fail "What's new did not mark the item seen"
shot online_e2e_whats_new

# The item's button opens its address through xdg-open, whole.
click_in "$chat" 133 254
wait_for "$T/opened" '^https://example.com/skate$' 5 || fail "Read more did not open the item's address"

# ---- the account: sign up, confirm the address with "123 456" ----
page_button 2
shot online_e2e_signup
click_in "$chat" 240 262
say_keys "Ana Lee"; hold Tab
say_keys "ana@example.com"; hold Tab
say_keys "a long password"; hold Tab
say_keys "a long password"; hold Return
wait_for "$T/requests" '^POST /zeppik/v1/signup' 10 || fail "no sign-up request"
grep -q '"email":"ana@example.com","password":"a long password","name":"Ana Lee"' "$T/requests" \
  || fail "the sign-up body is not the form's: $(grep signup "$T/requests")"
wait_for "$T/spoken" "Welcome aboard, Ana! You've got a Zeppik account now." 10 || fail "no greeting after the sign-up"
wait_for "$mem" '^account_id = acc_e2e' 5 || fail "the account was not kept"
grep -q 'tok_e2e' "$mem" && fail "the session token was written to memory.txt"
sleep 0.5
shot online_e2e_signed_up
# The code field of the confirmation card (lower by the one-run note when there is no secret store).
code_y=384
[ "$keyring" = 1 ] || code_y=408
click_in "$chat" 80 $code_y
say_keys "123 456"; hold Return
wait_for "$T/requests" '^POST /zeppik/v1/email/verify tok_e2e_1 {"code":"123456"}' 10 || fail "the code was not sent as 123456"
wait_for "$mem" '^account_verified = true' 5 || fail "the address was not confirmed"
sleep 0.5
shot online_e2e_confirmed

# ---- a restart: with the desktop's secret store the session is still there ----
if [ "$keyring" = 1 ]; then
  stop
  start
  focus_window "$chat"
  page_button 2
  wait_for "$T/requests" '^GET /zeppik/v1/session tok_e2e_1' 10 || fail "no session check with the kept token after the restart"
  sleep 1
  grep -q '^account_id = acc_e2e' "$mem" || fail "the session was lost over the restart"
  shot online_e2e_after_restart
else
  echo "note: no dbus-run-session or gnome-keyring-daemon, the restart step is left out"
fi

# ---- log out, then log in: "You're logged in." ----
click_in "$chat" 67 262
wait_for "$T/requests" '^DELETE /zeppik/v1/session' 10 || fail "Log out did not tell the server"
for _ in $(seq 1 50); do grep -q '^account_id' "$mem" || break; sleep 0.1; done
grep -q '^account_id' "$mem" && fail "the account is still kept after Log out"
sleep 0.3
shot online_e2e_logged_out
click_in "$chat" 240 323
say_keys "a long password"; hold Return
wait_for "$T/requests" '^POST /zeppik/v1/login' 10 || fail "no log-in request"
wait_for "$T/spoken" "Welcome back, Ana!" 10 || fail "no greeting after the log-in"
sleep 0.5
shot online_e2e_logged_in
stop
echo "PASS"
