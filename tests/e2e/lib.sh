# Shared pieces of the end-to-end scripts: the tools check, a private home, Xvfb with openbox, the clean-up of
# everything started, and the helpers that find and drive the program's windows.
# Sourced by the scripts (source "$(dirname "$0")/lib.sh"); they set BIN (the program) before calling the helpers.

# e2e_require_tools TOOL...: exits 77 (skipped) when one of the tools is not installed.
e2e_require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

cleanup() {
  local pid
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    pid=${STARTED[$i]}
    kill "$pid" 2>/dev/null
  done
  sleep 0.2
  for pid in "${STARTED[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$T"
}

# fail MESSAGE: prints the failure (tagged with the label given to e2e_start_desktop, if any) and the tails of the
# programs' error streams, then exits 1.
fail() {
  echo "FAIL${E2E_FAIL_LABEL:+ ($E2E_FAIL_LABEL)}: $*"
  for f in "$T"/*.err; do [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
  exit 1
}

# e2e_start_desktop [LABEL]: makes the scratch folder T with a private home in it, starts Xvfb (DISPLAY; its screen
# E2E_SCREEN, 1440x900x24 unless set) and openbox,
# and ends everything started (the pids in STARTED) at exit. LABEL, e.g. the case name, tags the failure messages.
e2e_start_desktop() {
  E2E_FAIL_LABEL=${1:-}
  T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-e2e.XXXXXX")
  STARTED=()  # pids this script started, ended at exit
  trap cleanup EXIT

  # A private home: nothing touches the real one.
  export HOME="$T/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_STATE_HOME="$HOME/.local/state"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$T/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset ZEPPIK_PERF
  # The cases start as a user who has been through the welcome (a first start opens the app window on it); the
  # welcome's own case starts from an empty data folder.
  mkdir -p "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_DATA_HOME/Zeppik"
  (umask 077 && printf 'welcome = false\n' >"$XDG_DATA_HOME/Zeppik/memory.txt")

  # ---- the X server and the window manager ----

  # No key repeat: a key held a little long on a loaded machine must not type twice.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1440x900x24}" -nolisten tcp -ardelay 30000 3>"$T/display" 2>"$T/xvfb.log" &
  STARTED+=($!)
  # A loaded machine can take a while to start the server and the window manager.
  for _ in $(seq 1 400); do [ -s "$T/display" ] && break; sleep 0.05; done
  [ -s "$T/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$T/display")"

  openbox --sm-disable >"$T/openbox.log" 2>&1 &
  local wm=$!
  STARTED+=($wm)
  for _ in $(seq 1 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    # A window manager started before a loaded server was ready gives up at once: start it again.
    if ! kill -0 "$wm" 2>/dev/null; then
      openbox --sm-disable >>"$T/openbox.log" 2>&1 &
      wm=$!
      STARTED+=($wm)
    fi
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start"
  e2e_wait_for_wm_maps
}

# The window manager names itself on the root before it answers its first map requests, and a window asked to map
# in between can stay unmapped for good. A probe window that the manager does map shows that it is ready; one left
# unmapped is made again.
e2e_wait_for_wm_maps() {
  command -v xmessage >/dev/null 2>&1 || return 0
  local probe w try
  for try in $(seq 1 10); do
    xmessage -name zeppik-wm-probe -geometry +0+0 probe >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 1 40); do
      for w in $(xdotool search --all --classname '^zeppik-wm-probe$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable"; then
          kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
          return 0
        fi
      done
      sleep 0.05
    done
    kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
  done
  fail "the window manager maps no window"
}

# e2e_wait_for_bus_name NAME: waits (five seconds at most) until NAME has an owner on the session bus.
e2e_wait_for_bus_name() {
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true && return 0
    sleep 0.1
  done
  return 1
}

# ---- helpers ----

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# figure_offset WINDOW: "x y" inside the window of a point well inside the character's figure as its window shows
# it now (the middle of the box when no figure can be read). Where no compositor runs, the character's window takes
# the pointer only inside its figure's outline, so a press meant for the character aims at the figure, not its box.
# `xdotool mousemove --window WINDOW x y` goes there wherever the window has moved since.
figure_offset() {
  local wx wy ww wh dx= dy=
  read -r dx dy <<<"$(import -window "$1" -depth 8 ppm:- 2>/dev/null | python3 "$E2E_LIB_DIR/figure_spot.py")"
  read -r wx wy ww wh <<<"$(geometry "$1")"
  if [ -z "$dx" ]; then
    dx=$((ww / 2)); dy=$((wh / 2))
  else
    # A window partly off the screen is captured from where the screen begins.
    [ "$wx" -lt 0 ] && dx=$((dx - wx))
    [ "$wy" -lt 0 ] && dy=$((dy - wy))
  fi
  echo "$dx $dy $wx $wy"
}

# menu_on_figure WINDOW PID MENU_HEIGHT ROW: a right-click on the character's figure in WINDOW opens the menu of
# process PID beside the pointer: 8 points right of it at its height, kept 4 points above the bottom of the 900-point
# display (MENU_HEIGHT points high, rows 28 high inside a margin of 10). The pointer goes onto row ROW (0 the first)
# at once (off the menu, it closes after 0.4 s). Sets menu, the click point mx, my and where the menu should be, px,
# py; fails when no menu opened.
# The press goes to the figure's place in the window wherever the window is by then (a walking or running character
# goes on while its picture is read); a pose changed meanwhile may still miss: a few tries.
menu_on_figure() {
  local dx dy X Y SCREEN WINDOW
  menu=
  for _ in 1 2 3 4 5 6; do
    read -r dx dy _ _ <<<"$(figure_offset "$1")"
    xdotool mousemove --window "$1" "$dx" "$dy" click 3
    eval "$(xdotool getmouselocation --shell)"
    mx=$X; my=$Y
    px=$((mx + 8)); py=$my
    [ "$py" -gt $((900 - $3 - 4)) ] && py=$((900 - $3 - 4))
    xdotool mousemove $((px + 60)) $((py + 10 + $4 * 28 + 14))
    menu=$(find_window "$2" '^Zeppik menu$' 1) && break
    sleep 0.4
  done
  [ -n "$menu" ] || fail "a right-click on the character opened no menu"
  sleep 0.3
}

# e2e_no_daily_questions: turns the daily questions off in memory.txt before the program starts. The mood question
# (from 09:00, half a minute after the start) and the evening's one good thing take the next message as their answer,
# so a case whose messages come later would depend on the hour it runs at.
e2e_no_daily_questions() {
  local mem="$XDG_DATA_HOME/Zeppik/memory.txt"
  mkdir -p "$(dirname "$mem")"
  printf 'mood_checkin = false\ngratitude = false\n' >>"$mem"
}

# e2e_faketime_lib: the path of libfaketime's preload library; fails when it is not installed.
e2e_faketime_lib() {
  local lib
  lib=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1 2>/dev/null | head -n1)
  [ -n "$lib" ] && [ -f "$lib" ] && echo "$lib"
}

# e2e_afternoon_clock: sets AFTERNOON to the VAR=value words for start_zeppik that start the program's wall clock at
# 14:00 today, running at the real pace (its boot clock stays the real one): what the character does in the evening,
# at night or in the morning (a yawn, a nap, a morning stretch) stays out of a case that is about something else.
# Exits 77 (skipped) without libfaketime.
e2e_afternoon_clock() {
  local lib
  lib=$(e2e_faketime_lib) || { echo "SKIP: libfaketime is not installed"; exit 77; }
  AFTERNOON=(LD_PRELOAD="$lib" FAKETIME="@$(date +%F) 14:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1)
}

# start_zeppik NAME [VAR=value...]: starts the program; its pid is in ZPID, its streams in $T/NAME.out/.err.
start_zeppik() {
  local name=$1
  shift
  env "$@" "$BIN" >"$T/$name.out" 2>"$T/$name.err" &
  ZPID=$!
  STARTED+=("$ZPID")
}

# character_windows [--pid PID]: the character's windows, one id a line. The tray icon's window has the same name
# (its tooltip), so only the 150 by 170 character windows count.
character_windows() {
  local w
  for w in $(xdotool search --all "$@" --name '^Zeppik$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | awk '/Width:/{wd=$2} /Height:/{h=$2} END{exit !(wd==150 && h==170)}' && echo "$w"
  done
}

# root_window PID [seconds]: prints the id of the window "Zeppik" of that process once it exists.
root_window() {
  local pid=$1 limit=${2:-15} w
  for _ in $(seq 1 $((limit * 20))); do
    w=$(character_windows --pid "$pid" | head -n1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# wait_exit PID SECONDS: waits for the process to end; its exit status is then in STATUS ("timeout" when it runs on).
wait_exit() {
  local pid=$1 limit=$2
  STATUS=timeout
  for _ in $(seq 1 $((limit * 20))); do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ]; then
      wait "$pid"
      STATUS=$?
      return 0
    fi
    sleep 0.05
  done
}

# dismiss_alert SECONDS: answers the "already open" alert once it shows; fails when it never shows.
dismiss_alert() {
  local limit=$1 a
  for _ in $(seq 1 $((limit * 20))); do
    a=$(xdotool search --name '^Zeppik is already open$' 2>/dev/null | head -n1)
    if [ -n "$a" ]; then
      xdotool windowactivate --sync "$a" >/dev/null 2>&1
      xdotool key --clearmodifiers Return >/dev/null 2>&1
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# click_in WINDOW X Y: a click at that point of the window's client area, the button held for a moment.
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

# press WINDOW KEY: the key goes down, stays down for a moment, and comes up.
press() {
  xdotool keydown --window "$1" "$2" 2>/dev/null
  sleep 0.25
  xdotool keyup --window "$1" "$2" 2>/dev/null
}

count_root_windows() { character_windows | wc -l; }

# app_window_shown PID: waits (at most 5 s) until the app window the program opens at start is on the screen, so
# keys sent to the character do not race with its appearance; returns quietly in a build without it.
app_window_shown() {
  local w
  for _ in $(seq 1 100); do
    for w in $(xdotool search --all --pid "$1" --name '^Talk to ' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { sleep 0.3; return 0; }
    done
    sleep 0.05
  done
  return 0
}

# ---- the program's other windows, and typing at a person's pace ----

# find_window PID NAME-PATTERN [seconds]: prints the id of that process's viewable window once it exists.
find_window() {
  local pid=$1 pattern=$2 limit=${3:-15} w
  for _ in $(seq 1 $((limit * 20))); do
    for w in $(xdotool search --all --pid "$pid" --name "$pattern" 2>/dev/null); do
      # The tray icon is named as the character is; the character's window is the 150 by 170 one.
      if [ "$pattern" = '^Zeppik$' ] && ! character_windows --pid "$pid" | grep -qx "$w"; then continue; fi
      if xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable"; then echo "$w"; return 0; fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# window_shown PID NAME-PATTERN: that process shows a viewable window of that name now.
window_shown() {
  local w
  for w in $(xdotool search --all --pid "$1" --name "$2" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
  done
  return 1
}

# gone PID NAME-PATTERN SECONDS: true once that process shows no viewable window of that name.
gone() {
  local pid=$1 pattern=$2 limit=$3 w shown
  for _ in $(seq 1 $((limit * 20))); do
    shown=0
    for w in $(xdotool search --all --pid "$pid" --name "$pattern" 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && shown=1
    done
    [ "$shown" = 0 ] && return 0
    sleep 0.05
  done
  return 1
}

# hold KEY...: each key (or chord, e.g. ctrl+w) goes down, stays down for a moment and comes up, in the focused
# window (the program reads keys once per frame, so quick taps can be lost).
hold() {
  local k
  for k in "$@"; do
    xdotool keydown "$k" 2>/dev/null
    sleep 0.1
    xdotool keyup "$k" 2>/dev/null
    sleep 0.03
  done
}

# type_slowly TEXT: the text, key by key.
type_slowly() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [ "$c" = " " ]; then hold space; else hold "$c"; fi
  done
}

# geometry WINDOW: "x y width height" on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'
}

# set_dpi DPI: the desktop's Xft.dpi in the root window's resources, as a desktop writes it.
set_dpi() { xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$1")"; }

# sized_window PID W H [seconds]: the id of that process's viewable window of that size, once there is one.
sized_window() {
  local pid=$1 want_w=$2 want_h=$3 limit=${4:-15} w
  for _ in $(seq 1 $((limit * 20))); do
    for w in $(xdotool search --all --pid "$pid" --name '.' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null |
        awk -v W="$want_w" -v H="$want_h" '/Width:/{wd=$2} /Height:/{h=$2} /Map State:/{m=$3}
             END{exit !(wd==W && h==H && m=="IsViewable")}' && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# chat_input_point WINDOW: "x y" on the screen of a point in the chat input (the row at the bottom of the app
# window) where a click lands in the input and leaves the character be: the character walks in front of the app
# window, and a click on it (or on its bubble) takes the keyboard from the input, while a pointer that jumps to
# within 170 points of the middle of its figure startles it into a jump. So the point is kept 185 points from that
# middle (scaled with the character's window) and 20 points clear of the program's other windows. Points along the
# row are tried from the middle out; while none is clear (at most five seconds) the look is made again, then the
# point farthest from the character is taken. The display-wide overlays let the pointer through and do not count.
chat_input_point() {
  local w=$1 cx cy cw ch pid o name geo looks point
  read -r cx cy cw ch <<<"$(geometry "$w")"
  pid=$(xdotool getwindowpid "$w" 2>/dev/null)
  for looks in $(seq 1 20); do
    geo=""
    for o in $(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null); do
      [ "$o" = "$w" ] && continue
      name=$(xdotool getwindowname "$o" 2>/dev/null)
      [ "$name" = "Zeppik weather" ] && continue
      geo+="$([ "$name" = Zeppik ] && echo figure || echo box) $(geometry "$o" 2>/dev/null)"$'\n'
    done
    point=$(awk -v cx="$cx" -v cy="$cy" -v cw="$cw" -v ch="$ch" -v last="$((looks == 20))" '
      BEGIN { n = 0 }
      NF == 5 { kind[n] = $1; bx[n] = $2; by[n] = $3; bw[n] = $4; bh[n] = $5; n++ }
      END {
        y = cy + ch - 27; split("0 -70 70 -140 140 -170 170", off, " "); best = -1
        for (i = 1; i <= 7; i++) {
          x = cx + int(cw / 2) - 40 + off[i]; clear = 1; far = 1e9
          for (k = 0; k < n; k++) {
            if (kind[k] == "figure") {
              mx = bx[k] + bw[k] / 2; my = by[k] + bh[k] * 100 / 170; r = 185 * bw[k] / 150
              d = sqrt((x - mx) ^ 2 + (y - my) ^ 2); if (d < far) far = d; if (d < r) clear = 0
            } else if (x > bx[k] - 20 && x < bx[k] + bw[k] + 20 && y > by[k] - 20 && y < by[k] + bh[k] + 20) clear = 0
          }
          if (clear) { print x, y; exit }
          if (far > best) { best = far; bestx = x }
        }
        if (last) print bestx, y
      }' <<<"$geo")
    [ -n "$point" ] && { echo "$point"; return 0; }
    sleep 0.25
  done
}

# click_chat_input WINDOW: the app window WINDOW given the keyboard and a click into its chat input where nothing of
# the program's covers it.
click_chat_input() {
  local x y
  focus_window "$1"
  read -r x y <<<"$(chat_input_point "$1")"
  # (Not --sync: with the pointer already on the spot it would wait for a move that never comes.)
  xdotool mousemove "$x" "$y"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}

# send_to_chat TEXT: typed into the chat input (the row at the bottom of the app window $chat) and sent with Return.
send_to_chat() { chat_send "$chat" "$1"; }

# said_aloud TEXT [SECONDS]: waits until the recording speech tool stand-in wrote TEXT to $T/spoken.
said_aloud() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$n"); do
    grep -qF "$1" "$T/spoken" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# click_at X Y: a left click at that point of the screen, the button held a moment (the program reads the buttons
# once per frame).
click_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.06
  xdotool mouseup 1
}

# give_focus WINDOW: asks the window manager to activate the window, without waiting long for it.
give_focus() {
  if unmanaged "$1"; then timeout 3 xdotool windowfocus "$1" >/dev/null 2>&1
  else timeout 3 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || timeout 3 xdotool windowfocus "$1" >/dev/null 2>&1
  fi
  sleep 0.3
}
# unmanaged WINDOW: the window manager leaves the window to its program (override-redirect, as the character's is
# under an X11 manager): it cannot be activated, only given the keyboard.
unmanaged() { xwininfo -id "$1" 2>/dev/null | grep -q "Override Redirect State: yes"; }

# colour_in WINDOW R G B: "x y" (client-area points) of the centre of that colour in the window, or nothing.
colour_in() {
  import -window "$1" -depth 8 ppm:- 2>/dev/null | python3 "$(dirname "${BASH_SOURCE[0]}")/aim_at.py" "$2" "$3" "$4" |
    awk '{print $1, $2}'
}

focus_window() {
  if unmanaged "$1"; then xdotool windowfocus --sync "$1" >/dev/null 2>&1
  else xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
  fi
  sleep 0.3
}

# window_to_stand_on: another program's window in front (xmessage, 520 by 260 at 400, 380), for the character to
# stand on; sets M (its window, once shown) and MPID (its process). Fails when it shows no window.
window_to_stand_on() {
  xmessage -geometry 520x260+400+380 "A window to stand on" >"$T/xmessage.out" 2>"$T/xmessage.err" &
  MPID=$!
  STARTED+=("$MPID")
  M=
  for _ in $(seq 1 100); do
    # xmessage names its window after itself and sets no process id on it.
    M=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1)
    [ -n "$M" ] && xwininfo -id "$M" 2>/dev/null | grep -q "Map State: IsViewable" && break
    sleep 0.05
  done
  [ -n "$M" ] || fail "xmessage shows no window"
}

# quit_with_double_esc: two presses of Esc on the character's window ($pid's) end the program, with status 0.
quit_with_double_esc() {
  root=$(find_window "$pid" '^Zeppik$' 5) || fail "no character window to quit"
  focus_window "$root"
  press "$root" Escape
  sleep 0.3
  press "$root" Escape
  wait_exit "$pid" 15
  [ "$STATUS" = 0 ] || fail "the program did not quit on a double Esc ($STATUS)"
}

# ---- talking to the character ----

# e2e_record_speech: a recording stand-in for the speech tool first in PATH; each spoken text is appended to
# $T/spoken.
e2e_record_speech() {
  mkdir -p "$T/bin"
  printf '#!/bin/sh\ncase " $* " in *" --voices"*) exit 0 ;; esac\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' \
    "$T" "$T" >"$T/bin/espeak-ng"
  chmod +x "$T/bin/espeak-ng"
  export PATH="$T/bin:$PATH"
}

# chat_send WINDOW TEXT: the text typed into the chat input (the row at the bottom of the app window) and sent.
chat_send() {
  click_chat_input "$1"
  type_slowly "$2"
  hold Return
}

# spoken_text: everything the speech stand-in was given, on one line; spoken_has TEXT: whether it holds TEXT.
spoken_text() { tr '\n' ' ' <"$T/spoken" | tr -s ' '; }
spoken_has() { spoken_text | grep -qF -- "$1"; }

# wait_for SECONDS COMMAND...: true once the command succeeds.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# spoken_match PATTERN [SECONDS]: waits until the speech stand-in was given a line matching the extended regular
# expression PATTERN.
spoken_match() {
  for _ in $(seq 1 $(( ${2:-10} * 10 ))); do
    grep -qE "$1" "$T/spoken" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# start_and_send_home [VAR=value...]: starts the program (pid, its app window in chat; the words as start_zeppik
# takes them) and sends the character to its bench in the chat; home is the bench's window.
start_and_send_home() {
  start_zeppik run "$@"
  pid=$ZPID
  root_window "$pid" >/dev/null || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
  send_to_chat "go home"
  home=$(find_window "$pid" '^Zeppik Bench$' 15) || fail "no home window after \"go home\""
}

# lasso_from_home REQUEST: the character walks to its bench and sits down, and until then the lasso is refused, so
# REQUEST is sent to the chat again every few seconds until the throw's line is heard (fails after 12 tries).
lasso_from_home() {
  local attempt
  for attempt in $(seq 1 12); do
    send_to_chat "$1"
    said_aloud "Yee-haw! Watch this!" 6 && return 0
    echo "attempt $attempt: $(tail -n 2 "$T/spoken" 2>/dev/null | tr '\n' '|')"
    sleep 3
  done
  fail "no throw: $(cat "$T/spoken" 2>/dev/null)"
}

# e2e_session_bus: a session bus of this desktop alone (DBUS_SESSION_BUS_ADDRESS), whose services start on demand.
e2e_session_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$T/bus.address" 2>"$T/dbus.err" &
  STARTED+=($!)
  for _ in $(seq 1 100); do [ -s "$T/bus.address" ] && break; sleep 0.05; done
  [ -s "$T/bus.address" ] || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$T/bus.address")
}

# e2e_start_with_chat: starts the program (ZPID) and waits for its character and app windows (the latter in chat).
e2e_start_with_chat() {
  start_zeppik zeppik
  find_window "$ZPID" '^Zeppik$' >/dev/null || fail "no character window"
  chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 2
}

# e2e_speech_stand_in: a recording stand-in for the speech tool, first on PATH: every line the character says aloud
# is added to $T/spoken.
e2e_speech_stand_in() {
  mkdir -p "$T/bin"
  cat >"$T/bin/espeak-ng" <<STUB
#!/bin/sh
case " \$* " in
  *" --voices"*) exit 0 ;;
esac
cat >>"$T/spoken"
echo >>"$T/spoken"
STUB
  chmod +x "$T/bin/espeak-ng"
  export PATH="$T/bin:$PATH"
}
