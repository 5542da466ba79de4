#!/usr/bin/env bash
# End-to-end run of the Sharpshooter's save-prompt answer through the real program under Xvfb with openbox, on a
# private session bus with an accessibility bus: a small GTK program of the tests' own ("Notes", whose close asks
# "Save changes?" with Don't Save, Cancel and Save) is running.
#   "close notes without saving": its close button is shot, then the prompt's Don't Save through AT-SPI, and the
#   program ends having been told "don't save";
#   "close notes" (started again): the character asks which button, "cancel" typed in the chat shoots Cancel and
#   the program stays open.
# What the character says is read from a recording stand-in for the speech tool; screenshots in the artifacts folder.
# Usage: dialog_e2e.sh <zeppik> <save prompt program> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
PROMPT=${2:?path to the save prompt program}
ARTIFACTS=${3:?folder for the screenshots}
LAUNCHER=/usr/libexec/at-spi-bus-launcher

source "$(dirname "$0")/lib.sh"
if [ -z "${ZEPPIK_E2E_SESSION_BUS:-}" ]; then
  e2e_require_tools dbus-run-session dbus-send
  [ -x "$LAUNCHER" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
  /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
    { echo "SKIP: GTK for Python (python3-gi, gir1.2-gtk-3.0) is not installed"; exit 77; }
  export ZEPPIK_E2E_SESSION_BUS=1
  exec timeout 170 dbus-run-session -- bash "$0" "$@"
fi
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop dialog
e2e_no_daily_questions
mkdir -p "$ARTIFACTS" "$T/bin"
printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH" GTK_A11Y=atspi NO_AT_BRIDGE=0

"$LAUNCHER" --launch-immediately >"$T/a11y.log" 2>&1 &
STARTED+=($!)
e2e_wait_for_bus_name org.a11y.Bus || fail "the accessibility bus did not come up"

# notes: starts the GTK program; its pid in NOTES once its window shows.
notes() {
  /usr/bin/python3 "$PROMPT" "$T/answers" >"$T/notes.out" 2>"$T/notes.err" &
  NOTES=$!
  STARTED+=("$NOTES")
  for _ in $(seq 100); do
    xdotool search --all --pid "$NOTES" --name '^Notes - draft$' >/dev/null 2>&1 && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "the GTK program's window did not show"
}

notes
e2e_start_with_chat
pid=$ZPID

# ---- close without saving: Don't Save is shot without a question ----
send_to_chat "close notes without saving"
# Typed again only when nothing came of it (a key lost on a loaded machine garbles the request). The speech tool is
# given "Ready, aim..." as "Ready, aim, ": a request typed again after the first was carried out would close the next
# Notes window unasked.
said_aloud "Ready, aim" 15 || said_aloud "One arrow, one X!" 1 || send_to_chat "close notes without saving"
said_aloud "Got it! Notes's window is closed." 40 || fail "no closing line: $(spoken_text)"
import -window root "$ARTIFACTS/dialog_dont_save.png" 2>/dev/null
[ "$(cat "$T/answers" 2>/dev/null)" = "dont-save" ] || fail "the prompt was not answered Don't Save: $(cat "$T/answers" 2>/dev/null)"
for _ in $(seq 50); do kill -0 "$NOTES" 2>/dev/null || break; sleep 0.1; done
kill -0 "$NOTES" 2>/dev/null && fail "the GTK program is still running after Don't Save"
spoken_has "wants to know if you want to save" && fail "asked although the answer was given: $(spoken_text)"

# ---- close with no answer: the character asks, "cancel" in the chat shoots Cancel ----
: >"$T/answers"
notes
send_to_chat "close notes"
asked="Notes wants to know if you want to save. Click it yourself, or tell me: \"save\", \"don't save\" or \"cancel\"."
said_aloud "$asked" 40 || fail "the prompt was not put to the user: $(spoken_text)"
import -window root "$ARTIFACTS/dialog_asked.png" 2>/dev/null
send_to_chat "cancel"
said_aloud "Cancelled! Standing down." 30 || fail "no line after cancel: $(spoken_text)"
[ "$(cat "$T/answers")" = "cancel" ] || fail "the prompt was not answered Cancel: $(cat "$T/answers")"
kill -0 "$NOTES" 2>/dev/null || fail "the GTK program ended although Cancel was pressed"
echo "PASS: the save prompt was answered Don't Save from the request, and Cancel from the chat, through AT-SPI"
exit 0
