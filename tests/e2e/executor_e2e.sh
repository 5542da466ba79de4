#!/usr/bin/env bash
# End-to-end run of the command executor through the real program under Xvfb with openbox: requests typed into the
# chat are carried out by their owners. "use the slingshot" writes the weapon to memory.txt at once, "open my
# downloads folder" hands the folder's absolute path to xdg-open (a recording stand-in on PATH), "open my
# applications folder" opens nothing. A screenshot of the Chat page with the character's lines is kept.
# Usage: executor_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshot}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"

# ---- helpers ----

# send TEXT: the text typed into the chat input (the row at the bottom of the app window) and sent with Return.
send() { send_to_chat "$1"; }

# ---- a recording stand-in for xdg-open, and a downloads folder of the desktop's own ----

mkdir -p "$T/bin" "$XDG_CONFIG_HOME"
cat >"$T/bin/xdg-open" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a" >>"$T/opened"; done
EOF
chmod +x "$T/bin/xdg-open"
export PATH="$T/bin:$PATH"
if command -v xdg-user-dir >/dev/null 2>&1; then
  echo 'XDG_DOWNLOAD_DIR="$HOME/Fetched"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
  downloads="$HOME/Fetched"
else
  downloads="$HOME/Downloads"
fi

# ---- the run ----

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

# 1. The close weapon: written to memory.txt at once, without waiting for the save timer.
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
send "use the slingshot"
saved=0
for _ in $(seq 1 60); do
  if [ -f "$mem" ] && grep -q '^sharp_weapon = slingshot$' "$mem"; then saved=1; break; fi
  sleep 0.1
done
[ "$saved" = 1 ] || fail "memory.txt does not name the slingshot: $(grep '^sharp_weapon' "$mem" 2>/dev/null)"

# 2. The downloads folder: exactly one argument, its absolute path.
send "open downloads"
for _ in $(seq 1 60); do [ -s "$T/opened" ] && break; sleep 0.1; done
[ -s "$T/opened" ] || fail "xdg-open was not started for the downloads folder"
opened=$(cat "$T/opened")
[ "$opened" = "$downloads" ] || fail "xdg-open was given '$opened', not '$downloads'"

# 3. No Applications folder on Linux: nothing more is opened.
send "open applications folder"
sleep 3
[ "$(wc -l <"$T/opened")" = 1 ] || fail "something was opened for the applications folder: $(cat "$T/opened")"
kill -0 "$pid" || fail "the program ended"

shot="$ARTIFACTS/executor_chat.png"
import -window "$chat" "$shot" 2>"$T/import.err" || fail "no screenshot of the app window"
echo "PASS: the weapon is saved at once, the downloads folder opens by its absolute path, no applications folder" \
  "(screenshot in $ARTIFACTS)"
exit 0
