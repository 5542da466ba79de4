#!/usr/bin/env bash
# End-to-end run of the music reaction: the real program under Xvfb with openbox hears a media player on the
# session bus start and stop. No D-Bus library or Python D-Bus module is on the build machine to publish a real
# player, so stand-ins for the bus tool (dbus-send) and the sound server's tool (pactl) answer as a playing player
# would, from a state file the script changes. The spoken lines come through a recording stand-in for espeak-ng.
# Usage: music_e2e.sh <path to zeppik>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop music
e2e_record_speech

# player STATUS TITLE: what the stand-in player reports from now on.
player() { printf '%s|%s' "$1" "$2" >"$T/player.tmp" && mv "$T/player.tmp" "$T/player"; }

cat >"$T/bin/dbus-send" <<STANDIN
#!/bin/sh
state=\$(cat "$T/player" 2>/dev/null)
case "\$*" in
  *ListNames*) printf '   array [\n      string "org.freedesktop.DBus"\n      string "org.mpris.MediaPlayer2.standin"\n   ]\n' ;;
  *PlaybackStatus*) printf '   variant       string "%s"\n' "\${state%%|*}" ;;
  *Metadata*) printf '   variant  array [\n      dict entry(\n         string "xesam:title"\n         variant   string "%s"\n      )\n      dict entry(\n         string "xesam:artist"\n         variant   array [\n               string "The Stand-ins"\n            ]\n      )\n   ]\n' "\${state#*|}" ;;
  *) exit 1 ;;
esac
STANDIN
cat >"$T/bin/pactl" <<STANDIN
#!/bin/sh
case "\$(cat "$T/player" 2>/dev/null)" in
  Playing*) printf 'Sink Input #7\n\tDriver: protocol-native.c\n\tCorked: no\n' ;;
esac
STANDIN
chmod +x "$T/bin/dbus-send" "$T/bin/pactl"

player Playing "Sunny Tune"
start_zeppik music
W=$(root_window "$ZPID") || fail "no window named Zeppik"
said_aloud "Ooh, I love this song!" 60 || fail "the song was not greeted"

player Stopped ""
said_aloud "Aw, the music stopped." 30 || fail "the end of the music was not noticed"
[ "$(grep -c "Ooh, I love this song!" "$T/spoken")" = 1 ] || fail "the song was greeted more than once"

app_window_shown "$ZPID"
press "$W" Escape
sleep 0.5
press "$W" Escape
wait_exit "$ZPID" 15
[ "$STATUS" = 0 ] || fail "double Esc ended with status $STATUS"
dances=$(sed -n 's/^dances = //p' "$XDG_DATA_HOME/Zeppik/memory.txt")
[ "${dances:-0}" -ge 1 ] || fail "the character did not dance (dances = ${dances:-none})"
echo "PASS: the song is greeted and danced to, and its end is noticed"
