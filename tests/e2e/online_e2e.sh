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
mkdir -p "$XDG_DATA_HOME/Zeppik"
printf 'saved_by = 1.0.110\nmaker_api = http://127.0.0.1:%s\n' "$port" >"$mem"

title='^Talk to Zeppik$'

start() {
  if [ "$keyring" = 1 ]; then
    rm -f "$T/zpid"
    dbus-run-session -- "$T/bin/with-keyring" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
    STARTED+=($!)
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

stop() {
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
}

click_in() {
  local wx wy ww wh
  read -r wx wy ww wh <<<"$(geometry "$1")"
  xdotool mousemove --sync $((wx + $2)) $((wy + $3))
  sleep 0.25
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
  sleep 0.4
}

# The buttons at the right end of the tab row: 1 Help, 2 Account, 3 Settings.
page_button() {
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  click_in "$chat" $((cw - 12 - 15 - ($1 - 1) * 32)) 78
}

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
# Home: the What's new button, with the count.
click_in "$chat" 40 78
shot online_home
click_in "$chat" 70 300
shot online_whats_new_probe
