#!/usr/bin/env bash
# End-to-end run of the music reaction: the real program under Xvfb with openbox hears a media player on the
# session bus start and stop. The script starts a session bus of its own (dbus-daemon, its address given to the
# program in DBUS_SESSION_BUS_ADDRESS) and a stand-in player on it that answers the player's PlaybackStatus and
# Metadata from a state file the script changes; the program asks the bus itself, as it would a desktop's. No sound
# server runs at first, so the bus's player alone says whether music plays. Then (where PipeWire is installed) a
# sound server starts long after the program did, with nothing playing on it: it is found within a few seconds
# and its word that nothing plays ends the song. The spoken lines come through a recording stand-in for espeak-ng.
# Usage: music_e2e.sh <path to zeppik> <path to the stand-in player>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
PLAYER=${2:?path to the stand-in player}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo dbus-daemon
e2e_start_desktop music
e2e_record_speech

# player STATUS TITLE: what the stand-in player reports from now on.
player() { printf '%s|%s' "$1" "$2" >"$T/player.tmp" && mv "$T/player.tmp" "$T/player"; }

# ---- the session bus and the player on it ----

# The bus's socket is kept out of XDG_RUNTIME_DIR, so the program finds it only through the address it is given.
mkdir -p "$T/dbus"
dbus-daemon --session --address="unix:path=$T/dbus/bus" --fork --print-address=3 --print-pid=4 \
  3>"$T/dbus/address" 4>"$T/dbus/pid" 2>"$T/dbus-daemon.err" || fail "dbus-daemon did not start"
for _ in $(seq 1 100); do [ -s "$T/dbus/address" ] && [ -s "$T/dbus/pid" ] && break; sleep 0.05; done
[ -s "$T/dbus/pid" ] || fail "dbus-daemon gave no pid"
STARTED+=("$(head -n1 "$T/dbus/pid")")
[ -S "$T/dbus/bus" ] || fail "dbus-daemon is not listening on $T/dbus/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$T/dbus/bus"
# A sound server of the machine running the test must not be asked instead of none: the program looks in the
# private XDG_RUNTIME_DIR, where none runs until the script starts one.
unset PULSE_SERVER PULSE_RUNTIME_PATH

player Playing "Sunny Tune"
"$PLAYER" "$T/player" >"$T/player.out" 2>"$T/player.err" &
STARTED+=($!)
wait_for 10 grep -qx ready "$T/player.out" || fail "the stand-in player did not get its name on the bus"

# ---- the song ----

start_zeppik music
W=$(root_window "$ZPID") || fail "no window named Zeppik"
said_aloud "Ooh, I love this song!" 60 || fail "the song was not greeted"

player Stopped ""
said_aloud "Aw, the music stopped." 30 || fail "the end of the music was not noticed"
[ "$(grep -c "Ooh, I love this song!" "$T/spoken")" = 1 ] || fail "the song was greeted more than once"

# ---- a sound server that starts later ----

# said_times TEXT N: the speech stand-in was given TEXT N times.
said_times() { [ "$(grep -oF -- "$1" "$T/spoken" | wc -l)" = "$2" ]; }

if command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null; then
  player Playing "Second Tune"
  wait_for 30 said_times "Ooh, I love this song!" 2 ||
    fail "the second song was not greeted: $(spoken_text)"
  # By now the program has looked for a server for half a minute and waits longer between its tries.
  sleep 15
  pipewire >"$T/pipewire.out" 2>&1 &
  STARTED+=($!)
  wait_for 10 test -S "$T/run/pipewire-0" || fail "pipewire did not start"
  pipewire-pulse >"$T/pipewire-pulse.out" 2>&1 &
  STARTED+=($!)
  wait_for 10 test -S "$T/run/pulse/native" || fail "pipewire-pulse did not start"
  # Nothing plays on the server, whatever the player says: the song ends, within a few seconds of the server.
  wait_for 10 said_times "Aw, the music stopped." 2 ||
    fail "the sound server that started later was not asked: $(spoken_text)"
else
  echo "(PipeWire is not installed: no sound server is started later)"
fi

app_window_shown "$ZPID"
press "$W" Escape
sleep 0.5
press "$W" Escape
wait_exit "$ZPID" 15
[ "$STATUS" = 0 ] || fail "double Esc ended with status $STATUS"
dances=$(sed -n 's/^dances = //p' "$XDG_DATA_HOME/Zeppik/memory.txt")
[ "${dances:-0}" -ge 1 ] || fail "the character did not dance (dances = ${dances:-none})"
echo "PASS: the song is greeted and danced to, and its end is noticed"
