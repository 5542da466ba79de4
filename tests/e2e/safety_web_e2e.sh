#!/usr/bin/env bash
# End-to-end run of a web call typed into the chat whose address names this computer before an @: the real program
# under Xvfb with openbox is asked "GET http://localhost:x@127.0.0.2:PORT/", where a listener on the second loopback
# address 127.0.0.2 stands for another computer. The call is refused with its line in the chat's card, and the
# listener receives nothing, not even a connection. The same listener does receive a call to its own address, so it
# was there to be reached. A screenshot of the chat with the refusal is kept in the artifacts folder.
# Usage: safety_web_e2e.sh <zeppik> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import curl
e2e_start_desktop safety_web
e2e_no_daily_questions
e2e_record_speech
mkdir -p "$ARTIFACTS"

# The listener: every connection it accepts is noted in $T/heard (with the request's first line), and answered.
cat >"$T/listener.py" <<'PY'
import socket, sys
heard, port_file = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.2", 0))
s.listen(8)
with open(port_file + ".part", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(port_file + ".part", port_file)
while True:
    c, _ = s.accept()
    c.settimeout(2)
    try:
        first = c.recv(4096).split(b"\r\n", 1)[0].decode("latin-1")
    except OSError:
        first = "(nothing read)"
    with open(heard, "a") as f:
        f.write(first + "\n")
    try:
        c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}")
    except OSError:
        pass
    c.close()
PY
/usr/bin/python3 "$T/listener.py" "$T/heard" "$T/port" >"$T/listener.out" 2>"$T/listener.err" &
STARTED+=($!)
for _ in $(seq 1 50); do [ -s "$T/port" ] && break; sleep 0.1; done
[ -s "$T/port" ] || fail "no listener on 127.0.0.2 (the loopback network is 127.0.0.1 only?)"
PORT=$(cat "$T/port")

# The address's punctuation by its key names, key by key as the shared helper types.
type_slowly() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      " ") hold space ;;
      ":") hold colon ;;
      "/") hold slash ;;
      "@") hold at ;;
      ".") hold period ;;
      *) hold "$c" ;;
    esac
  done
}

e2e_start_with_chat

# The call as typed ("get" and the address); it is taken as a call (one of the call replies is said) and refused.
replied() { spoken_has "Calling it now!" || spoken_has "On it!" || spoken_has "Ringing it up!"; }
send_to_chat "get http://localhost:x@127.0.0.2:$PORT/"
wait_for 8 replied || { send_to_chat "get http://localhost:x@127.0.0.2:$PORT/"; wait_for 8 replied; } ||
  fail "the typed call was not taken as a call: $(spoken_text)"
sleep 3  # time enough for a request to arrive, and for the card to show
import -window "$chat" "$ARTIFACTS/safety_web_refused.png" 2>/dev/null
[ -s "$T/heard" ] && fail "the listener on 127.0.0.2 was reached: $(cat "$T/heard")"

# The listener is there to be reached: the same computer's own address arrives (through curl, as the program's
# calls go).
curl -s --noproxy "*" -m 5 "http://127.0.0.2:$PORT/check" >/dev/null || fail "the listener could not be reached at its own address"
grep -q "GET /check" "$T/heard" || fail "the listener heard no request at its own address: $(cat "$T/heard")"
echo "PASS: the typed call to http://localhost:x@127.0.0.2:$PORT/ sent nothing"
exit 0
