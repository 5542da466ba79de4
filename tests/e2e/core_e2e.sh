#!/usr/bin/env bash
# End-to-end runs of the real program under Xvfb with openbox as window manager.
# Usage: core_e2e.sh <path to zeppik> <case>
# Cases: window, second_copy, two_together, double_esc, crash, perf, no_display, signals, display_lost, readonly_quit,
# compositor, rest_click.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
CASE=${2:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop "$CASE"

# ---- cases ----

case "$CASE" in
window)
  start_zeppik first
  pid=$ZPID
  # The window is created at (100, 100); the first pass then moves it to the character's own position.
  first_pos=""
  for _ in $(seq 1 300); do
    w=$(xdotool search --all --pid "$pid" --name '^Zeppik$' 2>/dev/null | head -n1)
    if [ -n "$w" ]; then
      # Only a window on screen has its real place (the shell maps the root at its first paint).
      info=$(xwininfo -id "$w" 2>/dev/null)
      if echo "$info" | grep -q "Map State: IsViewable"; then
        first_pos=$(echo "$info" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x","y}')
        break
      fi
    fi
    sleep 0.01
  done
  [ -n "$w" ] || fail "no window named Zeppik"
  # Created at (100, 100); the first pass places the character at a random x on the floor of the first display
  # (900 - 170 = 730), usually before the window is first shown.
  fx=${first_pos%,*}
  fy=${first_pos#*,}
  case "$first_pos" in
    100,100 | 100,0) ;;
    *)
      [ "$fy" = 730 ] && [ "$fx" -ge 0 ] && [ "$fx" -le 1290 ] \
        || fail "first seen at $first_pos, neither at (100, 100) nor on the floor"
      ;;
  esac
  sleep 1
  geo=$(xwininfo -id "$w" | awk '/Width/{wd=$2} /Height/{h=$2} END{print wd"x"h}')
  [ "$geo" = "150x170" ] || fail "size is '$geo', not 150x170"
  xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not above other windows: $(xprop -id "$w" _NET_WM_STATE)"
  # Undecorated: the Motif hints ask for no decorations, and the frame adds nothing around the client.
  hints=$(xprop -id "$w" _MOTIF_WM_HINTS)
  echo "$hints" | grep -Eq '= 0x2, 0x0, 0x0' || fail "decorated: $hints"
  frame=$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null)
  if echo "$frame" | grep -q "="; then
    echo "$frame" | grep -Eq '= 0, 0, 0, 0' || fail "window frame: $frame"
  fi
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: window 150x170, above, undecorated (first seen at $first_pos)"
  ;;

second_copy)
  start_zeppik first
  first=$ZPID
  w=$(root_window "$first") || fail "the first copy shows no window"
  # The app window opens at the first start and takes the keyboard as it maps: the second copy starts once it
  # is up, so what it brings forward is not then covered by that opening.
  find_window "$first" '^Talk to Zeppik$' 15 >/dev/null || fail "the first copy opened no app window"
  sleep 0.5
  start_zeppik second
  second=$ZPID
  dismiss_alert 15 || fail "no 'already open' alert"
  wait_exit "$second" 30; status=$STATUS
  [ "$status" = 0 ] || fail "second copy ended with status $status"
  if xdotool search --all --pid "$second" --name '^Zeppik$' >/dev/null 2>&1; then fail "the second copy opened a window"; fi
  [ "$(count_root_windows)" = 1 ] || fail "$(count_root_windows) Zeppik windows"
  # Its front-most managed window: the character's own where the window manager keeps it, else the app window.
  active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
  [ "$(xdotool getwindowpid "$((active))" 2>/dev/null)" = "$first" ] ||
    fail "the first copy was not brought to the front (active $active, first $w)"
  kill -0 "$first" || fail "the first copy ended"
  [ "$(cat "$XDG_DATA_HOME/Zeppik/zeppik.lock")" = "$first" ] || fail "lock file does not name the first copy"
  echo "PASS: second copy alerted, brought the first forward and ended with 0"
  ;;

two_together)
  start_zeppik a
  a=$ZPID
  start_zeppik b
  b=$ZPID
  dismiss_alert 20 || fail "no 'already open' alert"
  # The losing copy ends once its alert is closed; on a loaded machine that takes a moment.
  for _ in $(seq 1 100); do
    alive=0
    for p in "$a" "$b"; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); done
    [ "$alive" = 1 ] && break
    sleep 0.1
  done
  [ "$alive" = 1 ] || fail "$alive copies running"
  for p in "$a" "$b"; do
    if ! kill -0 "$p" 2>/dev/null; then
      wait_exit "$p" 1; status=$STATUS
      [ "$status" = 0 ] || fail "the losing copy ended with status $status"
    fi
  done
  sleep 0.5
  [ "$(count_root_windows)" = 1 ] || fail "$(count_root_windows) Zeppik windows"
  echo "PASS: exactly one of two copies started together runs"
  ;;

double_esc)
  rm -f "$XDG_DATA_HOME/Zeppik/memory.txt"  # a first start: nothing written yet
  start_zeppik first
  pid=$ZPID
  w=$(root_window "$pid") || fail "no window"
  app_window_shown "$pid"
  sleep 0.5
  press "$w" Escape
  sleep 1
  kill -0 "$pid" || fail "one Esc ended the program"
  press "$w" Escape
  wait_exit "$pid" 10; status=$STATUS
  [ "$status" = 0 ] || fail "double Esc ended with status $status"
  # The quit writes memory.txt (a first start has changes the 15-second check has not written yet).
  mem="$XDG_DATA_HOME/Zeppik/memory.txt"
  [ -s "$mem" ] || fail "double Esc wrote no memory.txt"
  grep -q '^first_met = [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$' "$mem" || fail "memory.txt lacks first_met: $(head -c 300 "$mem")"
  [ "$(stat -c %a "$mem")" = 600 ] || fail "memory.txt has mode $(stat -c %a "$mem")"
  # Esc twice more than 5 s apart only asks again.
  start_zeppik again
  pid=$ZPID
  w=$(root_window "$pid") || fail "no window the second time"
  app_window_shown "$pid"
  sleep 0.5
  press "$w" Escape
  sleep 5.6
  press "$w" Escape
  sleep 1
  kill -0 "$pid" || fail "Esc 5.6 s after the first quit the program"
  press "$w" Escape
  wait_exit "$pid" 10; status=$STATUS
  [ "$status" = 0 ] || fail "re-armed double Esc ended with status $status"
  echo "PASS: double Esc within 5 s quits with 0; after 5 s it asks again"
  ;;

crash)
  start_zeppik first
  pid=$ZPID
  root_window "$pid" >/dev/null || fail "no window"
  sleep 0.5
  kill -SEGV "$pid"
  wait_exit "$pid" 10; status=$STATUS
  [ "$status" = $((128 + 11)) ] || fail "ended with status $status, not by SIGSEGV"
  log="$XDG_STATE_HOME/Zeppik/crash.log"
  [ -s "$log" ] || fail "no crash.log at $log"
  entries=$(grep -c '^--- ' "$log")
  [ "$entries" = 1 ] || fail "$entries entries in crash.log"
  head -n1 "$log" | grep -Eq '^--- [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} · Zeppik 1\.0\.110 · Linux · [A-Za-z0-9_]+ ---$' \
    || fail "header: $(head -n1 "$log")"
  grep -q '^load address: 0x[0-9a-f]*$' "$log" || fail "no load address"
  grep -q '^addresses: 0x' "$log" || fail "no addresses"
  echo "PASS: SIGSEGV wrote one dated entry"
  ;;

perf)
  start_zeppik first ZEPPIK_PERF=
  pid=$ZPID
  root_window "$pid" >/dev/null || fail "no window"
  for _ in $(seq 1 300); do grep -q '^fps=' "$T/first.err" && break; sleep 0.05; done
  grep -Eq '^fps=[0-9]+ work=[0-9.]+ms worst=[0-9.]+ms share=[0-9.]+%  \[setup ' "$T/first.err" \
    || fail "no performance line on standard error"
  echo "PASS: ZEPPIK_PERF (empty) prints the performance line"
  ;;

rest_click)
  # Resting at home with the app window closed, the interface thread spends the time between passes waiting on its
  # windows' connection (poll), never asleep: a right-click on the character opens its menu in the pass it wakes,
  # not after a sleep has run out.
  start_zeppik first
  pid=$ZPID
  root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  focus_window "$chat"
  hold ctrl+w
  gone "$pid" '^Talk to Zeppik$' 5 || fail "Ctrl+W did not close the app window"
  sleep 2
  # Where the interface thread (the process's first) is, 200 times over about two seconds. A thread waiting in poll
  # shows as do_sys_poll on older kernels and as poll_schedule_timeout on newer ones.
  polls=0 sleeps=0
  for _ in $(seq 1 200); do
    case "$(cat "/proc/$pid/task/$pid/wchan" 2>/dev/null)" in
      do_sys_poll | poll_schedule_timeout*) polls=$((polls + 1)) ;;
      hrtimer_nanosleep) sleeps=$((sleeps + 1)) ;;
    esac
    sleep 0.01
  done
  [ "$sleeps" = 0 ] || fail "the interface thread was found asleep $sleeps times of 200 between passes"
  [ "$polls" -ge 100 ] || fail "the interface thread waited on its connection only $polls times of 200"
  menu_on_figure "$root" "$pid" 400 0
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: resting, the interface thread waited on its connection ($polls of 200 looks, never asleep); a right-click opened the menu"
  ;;

no_display)
  # The window shell cannot start without an X display: "Error: ..." on standard error and status 1.
  env -u DISPLAY "$BIN" >"$T/nodisplay.out" 2>"$T/nodisplay.err" &
  pid=$!
  STARTED+=("$pid")
  wait_exit "$pid" 20; status=$STATUS
  [ "$status" = 1 ] || fail "ended with status $status without a display"
  grep -q '^Error: ' "$T/nodisplay.err" || fail "no 'Error:' line: $(head -c 300 "$T/nodisplay.err")"
  echo "PASS: without a display the program ends with status 1 after 'Error: ...'"
  ;;

signals)
  # SIGTERM, SIGHUP and SIGINT end the program through its normal exit, which writes memory.txt.
  data="$XDG_DATA_HOME/Zeppik"
  for sig in TERM HUP INT; do
    rm -f "$data/memory.txt"
    start_zeppik "sig$sig"
    pid=$ZPID
    root_window "$pid" >/dev/null || fail "no window before SIG$sig"
    # Private from the start: the data folder and the lock, before any save.
    [ "$(stat -c %a "$data")" = 700 ] || fail "the data folder has mode $(stat -c %a "$data") at start"
    [ "$(stat -c %a "$data/zeppik.lock")" = 600 ] || fail "zeppik.lock has mode $(stat -c %a "$data/zeppik.lock")"
    [ -e "$data/memory.txt" ] && fail "memory.txt was written before SIG$sig"
    sleep 0.5
    kill -s "$sig" "$pid"
    wait_exit "$pid" 10; status=$STATUS
    [ "$status" = timeout ] && fail "SIG$sig did not end the program"
    [ -s "$data/memory.txt" ] || fail "SIG$sig ended the program without writing memory.txt (status $status)"
    grep -q '^first_met = [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$' "$data/memory.txt" \
      || fail "memory.txt after SIG$sig lacks first_met: $(head -c 300 "$data/memory.txt")"
  done
  echo "PASS: SIGTERM, SIGHUP and SIGINT each save memory.txt on the way out"
  ;;

display_lost)
  # The X server goes away: the program saves memory.txt before it ends.
  data="$XDG_DATA_HOME/Zeppik"
  rm -f "$data/memory.txt"  # a first start: nothing written yet
  start_zeppik first
  pid=$ZPID
  w=$(root_window "$pid") || fail "no window"
  app_window_shown "$pid"
  sleep 1
  [ -e "$data/memory.txt" ] && fail "memory.txt was written before the display went away"
  kill -9 "${STARTED[0]}"  # Xvfb
  wait_exit "$pid" 10; status=$STATUS
  [ "$status" = timeout ] && fail "the program ran on without its display"
  [ -s "$data/memory.txt" ] || fail "losing the display ended the program without writing memory.txt"
  grep -q '^first_met = ' "$data/memory.txt" || fail "memory.txt lacks first_met"
  # It says why it ended, on standard error and in the crash log.
  grep -qxF "The display went away; saved and closed." "$T/first.err" ||
    fail "no word of the lost display on standard error: $(tail -c 300 "$T/first.err")"
  grep -qxF "The display went away; saved and closed." "$XDG_STATE_HOME/Zeppik/crash.log" ||
    fail "no word of the lost display in the crash log"
  echo "PASS: losing the X display saves memory.txt before the program ends, and says so"
  ;;

readonly_quit)
  # The data folder turns read-only while the program runs: the quit cannot write the changes since the last save,
  # and says so on standard error and in the crash log, naming the file and the banner.
  data="$XDG_DATA_HOME/Zeppik"
  start_zeppik first
  pid=$ZPID
  w=$(root_window "$pid") || fail "no window"
  app_window_shown "$pid"
  sleep 1
  # Read-only for this user; for root (whom modes do not stop) the folder is made immutable.
  trap 'chattr -i "$data" 2>/dev/null; chmod 700 "$data"; cleanup' EXIT
  chmod 500 "$data"
  if printf 'x' >"$data/probe" 2>/dev/null; then
    rm -f "$data/probe"
    chattr +i "$data" 2>/dev/null || { echo "SKIP: the data folder cannot be made read-only"; exit 77; }
  fi
  sleep 16  # a save check fails meanwhile (the first start's changes): the chat window's banner shows
  quit_with_double_esc
  chattr -i "$data" 2>/dev/null
  chmod 700 "$data"
  want="Closed without saving: the changes since the last save could not be written to $data/memory.txt"
  grep -qF "$want" "$T/first.err" || fail "no word of the unsaved changes on standard error: $(tail -c 400 "$T/first.err")"
  grep -qF "$want" "$XDG_STATE_HOME/Zeppik/crash.log" || fail "no word of the unsaved changes in the crash log"
  grep -qF "as the banner at the top of the chat window said." "$T/first.err" ||
    fail "the line does not say where the user was told: $(grep -F "Closed without saving" "$T/first.err")"
  echo "PASS: a quit that cannot save says so on standard error and in the crash log"
  ;;

compositor)
  # Under a compositing manager the character, the app window and the other small windows are drawn on the CPU
  # on 32-bit windows whose alpha the compositor blends: no GL driver is loaded for them, standing or walking.
  e2e_require_tools xcompmgr
  e2e_no_daily_questions
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  STARTED+=($!)
  sleep 1
  start_zeppik first
  pid=$ZPID
  w=$(root_window "$pid") || fail "no window"
  app_window_shown "$pid"
  depth=$(xwininfo -id "$w" | awk '/Depth:/ {print $2}')
  [ "$depth" = 32 ] || fail "the character's window is $depth bits deep under a compositor, not 32"
  gl_driver() { grep -E 'LLVM|_dri\.so|libgallium|libGLX_mesa' "/proc/$pid/maps"; }
  sleep 1
  found=$(gl_driver) && fail "a GL driver is mapped with the app window open: $(echo "$found" | head -3)"
  press "$w" m  # a stroll along the floor
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "the program ended"
  found=$(gl_driver) && fail "a GL driver is mapped while the character walks: $(echo "$found" | head -3)"
  echo "PASS: under xcompmgr the character's window is 32-bit and no GL driver is mapped, standing or walking"
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac
exit 0
