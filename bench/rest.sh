#!/usr/bin/env bash
# What the program costs to keep on the desktop, beside a bare OpenGL window, oneko and xpenguins (when installed),
# all under one Xvfb display with openbox that this script starts itself, once without a compositor and once with
# xcompmgr (as most desktops run one). For each program and state: the process's CPU (the time the scheduler ran
# its threads, with the helper programs it ran; % of one core), resident memory, threads and wake-ups per second
# (the voluntary and involuntary context switches of all its threads), measured for SECS seconds after a warm-up,
# RUNS times. Beside them, the X server's CPU over the same seconds: what it
# does to show the program's windows (putting pictures, cutting outlines, painting what they uncover) is a cost
# of keeping the program on the desktop too, and the program's own figures do not hold it. The last row is the
# program while it snows over the whole display (asked in the chat, in a run of its own, without the compositor);
# the ratios are to oneko in the same compositor's rows. Beside every figure stands
# its target, and the last line says which targets hold; the script reports, it never fails on a slow machine.
#
# Usage: rest.sh [--short] [--rows LIST] [--bare|--comp] <zeppik> <rest_window> [seconds, default 30] [runs, default 3]
#   --short: one run of one second each, only to prove the script works (what CI runs).
#   --rows LIST: only these rows, a comma-separated list of app, home, walking, sitting, asleep, hidden, snow,
#     gl, xpenguins, oneko, xsnow (the program still goes through the states before the last row asked for).
#   --bare, --comp: only the rows without a compositor, or only those with xcompmgr.
#   --chats N: the program's rows only after N chat commands (default: once without and once after 300; --short: 0).
# The program's rows run as a user who has turned "Random quirks and events" off in the settings and with the
# setting that keeps it calm after its start: no chance weather, visitor, act, quirk or night-time yawn comes into
# them, before the chat commands or after them (those end the calm start as any message does, not the quirks
# setting); only the snow row asks for its weather. Each row says what the character did while it was measured: how
# far its window moved, which of its windows showed ("Zeppik weather" is the overlay of weather, visitors and the
# props that fly off the character) and whether weather showed. A run in which it did is measured again (twice at
# most, the state asked for again first) and the note says so.
# Exit 77 when Xvfb, openbox or xdotool is missing.
set -u

SHORT=0
ONLY=""
CHATS_LIST=""
COMPS="both"
while [ $# -gt 0 ]; do
  case "$1" in
    --short) SHORT=1; shift ;;
    --rows) ONLY=",${2:?a list of rows},"; shift 2 ;;
    --bare) COMPS="bare"; shift ;;
    --comp) COMPS="comp"; shift ;;
    --chats) CHATS_LIST="${2:?a number of chat commands}"; shift 2 ;;
    *) break ;;
  esac
done
# The end-to-end runs' helpers, for a point in the chat input clear of the character (this script's own helpers of the
# same names come after them).
source "$(dirname "$0")/../tests/e2e/lib.sh"
# wanted ROW: the row is to be measured.
wanted() { [ -z "$ONLY" ] || [[ "$ONLY" == *",$1,"* ]]; }
# wanted_after ROW...: any of the rows is to be measured (the program's states still to come).
wanted_after() { local r; for r in "$@"; do wanted "$r" && return 0; done; return 1; }
ZEPPIK=${1:?path to the zeppik binary}
WINDOW=${2:?path to the rest_window program}
SECS=${3:-30}
WARM=5
RUNS=${4:-3}
if [ "$SHORT" = 1 ]; then SECS=1; WARM=1; RUNS=1; fi
[ -n "$CHATS_LIST" ] || { [ "$SHORT" = 1 ] && CHATS_LIST=0 || CHATS_LIST="0 300"; }
ONEKO=$(command -v oneko || { [ -x /usr/games/oneko ] && echo /usr/games/oneko; } || true)
XSNOW=$(command -v xsnow || { [ -x /usr/games/xsnow ] && echo /usr/games/xsnow; } || true)
# Sitting lasts ten seconds and sleep twelve, the last 0.8 s of each getting up; their rows begin 1.2 s after the key
# and the last look at the windows can come half a second after a row, so their windows are kept within what is left.
SIT_SECS=$((SECS < 7 ? SECS : 7))
SLEEP_SECS=$((SECS < 9 ? SECS : 9))

for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-rest.XXXXXX")
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[$i]}" 2>/dev/null; done
  sleep 0.2
  for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$T"
}
trap cleanup EXIT
unset ZEPPIK_PERF

Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$T/display" 2>"$T/xvfb.log" &
XVFB=$!
PIDS+=($XVFB)
for _ in $(seq 1 400); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
openbox --sm-disable >"$T/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 400); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# ---- measuring one process ----

# switches PID: the context switches of all its threads so far.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {s += $2} END {print s + 0}'
}
# threads_ns PID: "tid nanoseconds" for each of its threads, the time the scheduler has run it so far (exact, where
# the process's own figures count whole clock ticks, too coarse for a program that runs a few hundred
# microseconds a second).
threads_ns() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] && echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)"
  done
}
# ticks PID: its CPU time so far in clock ticks, user and system, with that of the helper programs it ran and has
# reaped (the program asks some questions of the desktop through small tools: their time is its cost too).
ticks() { awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat" 2>/dev/null; }
child_ticks() { awk '{print $16 + $17}' "/proc/$1/stat" 2>/dev/null; }

# cpu_seconds HZ BEFORE AFTER TICKS0 TICKS1 CHILD0 CHILD1: the CPU seconds between two readings. The threads'
# own times, with those of threads begun since and the helpers' ticks; when a thread of the first reading has
# ended, its last part is not to be read, and the process's ticks are taken whole.
cpu_seconds() {
  awk -v hz="$1" -v t0="$4" -v t1="$5" -v c0="$6" -v c1="$7" '
    FNR == NR { before[$1] = $2; next }
    { after[$1] = $2; ns += $2 - (($1 in before) ? before[$1] : 0) }
    END {
      for (t in before) if (!(t in after)) { printf "%.6f\n", (t1 - t0) / hz; exit }
      printf "%.6f\n", ns / 1e9 + (c1 - c0) / hz
    }' "$2" "$3"
}

# server_ns: the X server's CPU time so far, in nanoseconds (all its threads).
server_ns() { cat /proc/"$XVFB"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
# compositor_ns: the same for xcompmgr while it runs (0 without it): blending the windows is a cost of them too.
COMP=""
compositor_ns() {
  [ -n "$COMP" ] || { echo 0; return; }
  cat /proc/"$COMP"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'
}

# measure PID SECONDS: prints "cpu% rss_mb threads wakeups_per_s server_cpu% compositor_cpu%" over the window, or
# nothing if it ended.
measure() {
  local pid=$1 secs=$2 hz c0 c1 k0 k1 s0 s1 t0 t1 x0 x1 m0 m1
  hz=$(getconf CLK_TCK)
  c0=$(ticks "$pid"); k0=$(child_ticks "$pid"); threads_ns "$pid" >"$T/ns0"; s0=$(switches "$pid"); x0=$(server_ns)
  m0=$(compositor_ns)
  t0=$(date +%s.%N)
  sleep "$secs"
  c1=$(ticks "$pid"); k1=$(child_ticks "$pid"); threads_ns "$pid" >"$T/ns1"; s1=$(switches "$pid"); x1=$(server_ns)
  m1=$(compositor_ns)
  t1=$(date +%s.%N)
  kill -0 "$pid" 2>/dev/null || return 1
  local rss threads cpu
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
  cpu=$(cpu_seconds "$hz" "$T/ns0" "$T/ns1" "$c0" "$c1" "$k0" "$k1")
  awk -v cpu="$cpu" -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v rss="$rss" -v th="$threads" \
    -v x0="$x0" -v x1="$x1" -v m0="$m0" -v m1="$m1" \
    'BEGIN { w = t1 - t0; printf "%.3f %.1f %d %.1f %.3f %.3f\n", 100 * cpu / w, rss / 1024, th, (s1 - s0) / w,
             100 * (x1 - x0) / 1e9 / w, 100 * (m1 - m0) / 1e9 / w }'
}

# watch_program PID WINDOW SECONDS OUT: what the program showed at the start, the middle and the end of the
# window (each look walks the server's window tree, a cost of its own, so it looks only three times): where the
# character's window was and the names of the program's windows on screen; then one line in OUT: how far the
# window went, the most it strayed from where it began, and the windows that showed.
watch_program() {
  local pid=$1 w=$2 secs=$3 out=$4 X Y WIDTH HEIGHT SCREEN WINDOW names="" x0="" y0="" x1=0 y1=0 far=0 id n d
  local half=$((secs / 2)) i
  for i in 0 1 2; do
    [ "$i" -gt 0 ] && sleep "$half"
    [ "$i" = 2 ] && sleep $((secs - 2 * half))
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
    if [ -n "${X:-}" ]; then
      [ -n "$x0" ] || { x0=$X; y0=$Y; }
      x1=$X; y1=$Y
      d=$(( (X - x0) * (X - x0) + (Y - y0) * (Y - y0) )); [ "$d" -gt "$far" ] && far=$d
    fi
    for id in $(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null); do
      n=$(xdotool getwindowname "$id" 2>/dev/null)
      [ -n "$n" ] && [[ ",$names," != *",$n,"* ]] && names="${names:+$names,}$n"
    done
  done
  awk -v x0="${x0:-0}" -v y0="${y0:-0}" -v x1="$x1" -v y1="$y1" -v far="$far" -v names="$names" 'BEGIN {
    printf "moved %d px (at most %d px away); showed: %s; %s\n", sqrt((x1 - x0) ^ 2 + (y1 - y0) ^ 2), sqrt(far),
      (names == "" ? "nothing" : names),
      (index("," names ",", ",Zeppik weather,") ? "weather or a visitor showed" : "no weather") }' >"$out"
}
# zrow NAME SECONDS [COMMAND...]: measures the program ($Z, its character's window $W) as row NAME, noting what it
# did. Where weather or a visitor showed in a row that is not the snow's, the command (which asks for the row's
# state again) is run and the row measured anew, twice at most; the figures kept are the last try's.
zrow() {
  local name="$1$AFTER$comp" secs=$2 try line watcher again=""
  shift 2
  row "$name"
  for try in 1 2 3; do
    if [ "$try" -gt 1 ]; then
      again=" (try $try: weather or a visitor showed in the one before)"
      [ $# -gt 0 ] && "$@"
    fi
    watch_program "$Z" "$W" "$secs" "$T/did" &
    watcher=$!
    line=$(measure "$Z" "$secs")
    wait "$watcher" 2>/dev/null
    [[ "$name" == "zeppik snowing"* ]] && break
    grep -q "weather or a visitor showed" "$T/did" 2>/dev/null || break
  done
  record "$name" "$line"
  [ -s "$T/did" ] && echo "run $run: $(cat "$T/did")$again" >>"$T/did.$(key "$name")"
}
# chat PID WINDOW N: N short chat commands typed into the app window, each once its reply has had time to come.
CHAT_LINES=("hello" "what time is it" "how are you" "what day is it" "thank you" "tell me a joke")
chat_commands() {
  local i
  ask "$2" "${CHAT_LINES[0]}"
  for i in $(seq 2 "$3"); do
    sleep 0.3
    # The message field keeps the keyboard after a message is sent.
    xdotool type --delay 10 "${CHAT_LINES[$(( (i - 1) % ${#CHAT_LINES[@]} ))]}" 2>/dev/null
    xdotool key Return 2>/dev/null
  done
}

# record NAME LINE: keeps one run's figures for the row NAME.
key() { echo "$1" | tr -c 'A-Za-z0-9\n' '_'; }
record() { [ -n "$2" ] && echo "$2" >>"$T/row.$(key "$1")"; }
ROWS=()
row() { local r; for r in "${ROWS[@]}"; do [ "$r" = "$1" ] && return; done; ROWS+=("$1"); }

# A private home for every run of the program: nothing touches the real one, and each run starts alike.
# private_home NAME [calm]: with calm, the setting that keeps the program calm after its start and the quirks and
# chance events turned off.
private_home() {
  local h=$T/home.$1
  export HOME="$h" XDG_DATA_HOME="$h/.local/share" XDG_STATE_HOME="$h/.local/state" XDG_CONFIG_HOME="$h/.config"
  export XDG_CACHE_HOME="$h/.cache" XDG_RUNTIME_DIR="$T/run.$1"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/Zeppik" && chmod 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/Zeppik"
  # A user who has been through the welcome: a first start opens the app window on its first step, not the chat.
  (umask 077 && printf 'welcome = false\n' >"$XDG_DATA_HOME/Zeppik/memory.txt")
  if [ "${2:-}" = calm ]; then (umask 077 && printf 'calm_start = true\nquirks = false\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"); fi
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
# window_of PID PATTERN SECONDS: the process's viewable window of that name.
window_of() {
  local w
  for _ in $(seq 1 $(($3 * 20))); do
    for w in $(xdotool search --all --pid "$1" --name "$2" 2>/dev/null); do
      viewable "$w" && { echo "$w"; return 0; }
    done
    sleep 0.05
  done
  return 1
}
press() { xdotool keydown --window "$1" "$2" 2>/dev/null; sleep 0.2; xdotool keyup --window "$1" "$2" 2>/dev/null; }
# press_then_wait WINDOW KEY: the key, then a second for the character to settle into what it asked for.
press_then_wait() { press "$1" "$2"; sleep 1; }
# drag_off WINDOW: picks the character up and puts it down again a few hundred pixels along, as a hand would.
drag_off() {
  local X Y WIDTH HEIGHT SCREEN WINDOW i
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  [ -n "${X:-}" ] || return 0
  xdotool mousemove --sync $((X + 75)) $((Y + 100)) mousedown 1 2>/dev/null
  for i in $(seq 1 20); do xdotool mousemove $((X + 75 + 20 * i)) $((Y + 100 - 5 * i)) 2>/dev/null; sleep 0.03; done
  sleep 0.2
  xdotool mouseup 1 2>/dev/null
  sleep 2.5
}
# settled WINDOW SECONDS: waits (at most that long) until the window has stayed in one place for six seconds: the
# character has come to rest. At the start it greets the user standing for some three seconds, then walks home,
# pausing on its way for two or three: a shorter stillness let the app window's row measure the walk.
settled() {
  local last="" now same=0
  for _ in $(seq 1 $(($2 * 4))); do
    now=$(xdotool getwindowgeometry "$1" 2>/dev/null | tr -d '\n')
    if [ -n "$now" ] && [ "$now" = "$last" ]; then same=$((same + 1)); [ "$same" -ge 24 ] && return 0; else same=0; fi
    last=$now
    sleep 0.25
  done
  return 1
}
# quiet PID SECONDS: waits (at most that long) until none of the program's speech bubbles has shown for three
# seconds: the replies to what was asked have all been said.
quiet() {
  local calm=0
  for _ in $(seq 1 "$2"); do
    if xdotool search --all --onlyvisible --pid "$1" --name '^Zeppik says$' >/dev/null 2>&1; then calm=0
    else calm=$((calm + 1)); [ "$calm" -ge 3 ] && return 0; fi
    sleep 1
  done
  return 1
}
chord() { xdotool keydown "$1" 2>/dev/null; sleep 0.15; xdotool keyup "$1" 2>/dev/null; }
# ask WINDOW TEXT: types a line into the app window's message field (at the foot of the window) and sends it; the
# click goes where the character is not, which would take the keyboard or be startled by the pointer.
ask() {
  local x y
  viewable "$1" || return 0
  xdotool windowactivate --sync "$1" >/dev/null 2>&1; sleep 0.3
  read -r x y <<<"$(chat_input_point "$1")"
  xdotool mousemove "$x" "$y" 2>/dev/null; sleep 0.1
  xdotool click 1 2>/dev/null; sleep 0.3
  xdotool type --delay 60 "$2" 2>/dev/null; sleep 0.2
  xdotool key Return 2>/dev/null
}

HIDE_NOTE=""
SNOW_NOTE=""
COMP_NOTE=""
for comp in "" " +xcompmgr"; do
[ -z "$comp" ] && [ "$COMPS" = comp ] && continue
[ -n "$comp" ] && [ "$COMPS" = bare ] && continue
if [ -n "$comp" ]; then
  command -v xcompmgr >/dev/null 2>&1 || { COMP_NOTE="(xcompmgr is not installed: no compositor rows)"; break; }
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  COMP=$!
  PIDS+=($COMP)
  sleep 0.5
fi
for run in $(seq 1 "$RUNS"); do
  # ---- the program: app window open, then closed and walking, asleep, hidden; fresh, then after chats ----
  for chats in $CHATS_LIST; do
  AFTER=""; [ "$chats" -gt 0 ] && AFTER=" after $chats chats"
  if wanted_after app home walking sitting asleep hidden; then
  private_home "$run$(key "$comp").$chats" calm
  started=$(date +%s.%N)
  "$ZEPPIK" >"$T/zeppik.$run.out" 2>"$T/zeppik.$run.err" &
  Z=$!
  PIDS+=($Z)
  W=$(window_of "$Z" '^Zeppik$' 15) || { echo "the program shows no character window"; tail "$T/zeppik.$run.err"; exit 1; }
  shown=$(date +%s.%N)
  [ "$chats" = "$(echo $CHATS_LIST | cut -d' ' -f1)" ] && record "first frame (s)$comp" "$(awk -v a="$started" -v b="$shown" 'BEGIN {printf "%.3f 0 0 0 0\n", b - a}')"
  A=$(window_of "$Z" '^Talk to Zeppik$' 15) || { echo "no app window at start"; exit 1; }
  sleep "$WARM"
  if [ "$chats" -gt 0 ]; then chat_commands "$Z" "$A" "$chats"; sleep "$WARM"; quiet "$Z" 90; fi
  settled "$W" 60
  if wanted app; then zrow "zeppik app window open" "$SECS"; fi
  while wanted_after home walking sitting asleep hidden; do

  xdotool windowactivate --sync "$A" >/dev/null 2>&1; sleep 0.3
  chord ctrl+w
  for _ in $(seq 1 100); do viewable "$A" || break; sleep 0.05; done
  viewable "$A" && { echo "Ctrl+W did not close the app window"; exit 1; }
  sleep "$WARM"
  if wanted home; then zrow "zeppik at home" "$SECS"; fi  # on its bench
  wanted_after walking sitting asleep hidden || break

  # Off the bench by hand, then a stroll along the floor (a character sitting at home takes no stroll).
  drag_off "$W"
  press "$W" m
  sleep "$WARM"
  if wanted walking; then zrow "zeppik walking" "$SECS" press "$W" m; fi
  wanted_after sitting asleep hidden || break

  press_then_wait "$W" s  # sitting down: at rest for ten seconds
  if wanted sitting; then zrow "zeppik sitting" "$SIT_SECS" press_then_wait "$W" s; fi
  wanted_after asleep hidden || break

  press_then_wait "$W" z  # asleep
  if wanted asleep; then zrow "zeppik asleep" "$SLEEP_SECS" press_then_wait "$W" z; fi
  wanted_after hidden || break

  chord ctrl+alt+w
  for _ in $(seq 1 40); do viewable "$W" || break; sleep 0.05; done
  if viewable "$W"; then
    HIDE_NOTE="(Ctrl+Alt+W did not hide the character in this build: no hidden row)"
  else
    sleep "$WARM"
    zrow "zeppik hidden" "$SECS"
  fi
  break
  done
  kill "$Z" 2>/dev/null; wait "$Z" 2>/dev/null
  fi
  done

  # ---- the program again, while it snows over the whole display (asked in the chat), the app window closed ----
  if [ -z "$comp" ] && wanted snow; then
  private_home "snow.$run"
  "$ZEPPIK" >"$T/zeppik.snow.$run.out" 2>"$T/zeppik.snow.$run.err" &
  Z=$!
  PIDS+=($Z)
  if A=$(window_of "$Z" '^Talk to Zeppik$' 15); then
    sleep 2
    ask "$A" "let it snow"
    sleep 1
    xdotool windowactivate --sync "$A" >/dev/null 2>&1; sleep 0.3
    chord ctrl+w
    if window_of "$Z" '^Zeppik weather$' 5 >/dev/null; then
      sleep "$WARM"
      W=$(window_of "$Z" '^Zeppik$' 5)
      AFTER=""
      zrow "zeppik snowing" "$SECS"
    else
      SNOW_NOTE="(the snow did not start: no snowing row)"
    fi
  fi
  kill "$Z" 2>/dev/null; wait "$Z" 2>/dev/null
  fi

  # ---- xsnow, when installed, beside the snow row: its default scene (snow, Santa, trees, the moon), no menu ----
  if [ -z "$comp" ] && wanted xsnow && [ -n "$XSNOW" ]; then
    XDG_CONFIG_HOME="$T/xsnow" HOME="$T/xsnow" "$XSNOW" -defaults -noconfig -nomenu >/dev/null 2>&1 &
    S=$!
    PIDS+=($S)
    sleep "$WARM"
    row "xsnow"; record "xsnow" "$(measure "$S" "$SECS")"
    kill "$S" 2>/dev/null; wait "$S" 2>/dev/null
  fi

  # ---- the bare OpenGL window ----
  if wanted gl; then
  "$WINDOW" >/dev/null 2>"$T/window.err" &
  G=$!
  PIDS+=($G)
  window_of "$G" '^rest-window$' 15 >/dev/null || { echo "the rest window did not show"; tail "$T/window.err"; exit 1; }
  sleep "$WARM"
  row "GLFW window 60/s$comp"; record "GLFW window 60/s$comp" "$(measure "$G" "$SECS")"
  kill "$G" 2>/dev/null; wait "$G" 2>/dev/null
  fi

  # ---- xpenguins, when installed ----
  if wanted xpenguins && command -v xpenguins >/dev/null 2>&1; then
    xpenguins >/dev/null 2>&1 &
    X=$!
    PIDS+=($X)
    sleep "$WARM"
    row "xpenguins$comp"; record "xpenguins$comp" "$(measure "$X" "$SECS")"
    kill "$X" 2>/dev/null; wait "$X" 2>/dev/null
  fi

  # ---- oneko, when installed: a shaped window that follows the pointer; the pointer moves now and then ----
  if wanted oneko && [ -n "$ONEKO" ]; then
    "$ONEKO" >/dev/null 2>&1 &
    O=$!
    PIDS+=($O)
    xdotool mousemove 300 300 2>/dev/null
    sleep "$WARM"
    row "oneko$comp"; record "oneko$comp" "$(measure "$O" "$SECS")"
    kill "$O" 2>/dev/null; wait "$O" 2>/dev/null
  fi
done
if [ -n "$comp" ]; then kill "$COMP" 2>/dev/null; wait "$COMP" 2>/dev/null; COMP=""; fi
done

# ---- the table ----

# mean_of NAME: "cpu_mean cpu_min cpu_max rss_mean threads wakeups_mean runs server_cpu_mean compositor_cpu_mean"
mean_of() {
  local f
  f=$T/row.$(key "$1")
  [ -s "$f" ] || return 1
  awk 'NR == 1 {mn = $1; mx = $1}
       {c += $1; r += $2; t = $3; w += $4; x += $5; m += $6; if ($1 < mn) mn = $1; if ($1 > mx) mx = $1}
       END {printf "%.3f %.3f %.3f %.1f %d %.1f %d %.3f %.3f\n", c / NR, mn, mx, r / NR, t, w / NR, NR, x / NR,
            m / NR}' "$f"
}
# The targets: CPU % of one core, the X server's CPU %, resident MB and wake-ups a second (0: none). Wake-ups at
# rest: at most the rate at which the picture changes, plus 2 (sitting, asleep and seated at home it moves from
# rest step to rest step, 10 times a second; hidden, never).
base() { local b="${1% +xcompmgr}"; echo "${b% after * chats}"; }
target_cpu() {
  case "$(base "$1")" in
    "zeppik walking") echo 1 ;; "zeppik sitting" | "zeppik asleep" | "zeppik at home") echo 0.3 ;;
    "zeppik hidden") echo 0.05 ;; "zeppik app window open") echo 1 ;;
    "zeppik snowing") { mean_of xsnow || echo 0; } | awk '{print $1}' ;; *) echo 0 ;;
  esac
}
# The snow's: what xsnow costs in the same run (none without it).
target_server() {
  case "$(base "$1")" in
    "zeppik walking") echo 1 ;; "zeppik sitting" | "zeppik asleep" | "zeppik at home") echo 0.3 ;;
    "zeppik hidden") echo 0.05 ;; "zeppik app window open") echo 1 ;;
    "zeppik snowing") { mean_of xsnow || echo "0 0 0 0 0 0 0 0"; } | awk '{print $8}' ;; *) echo 0 ;;
  esac
}
target_rss() {
  case "$(base "$1")" in
    zeppik*) echo 60 ;; *) echo 0 ;;
  esac
}
target_wakeups() {
  case "$(base "$1")" in
    "zeppik sitting" | "zeppik asleep" | "zeppik at home") echo 12 ;; "zeppik hidden") echo 2 ;; *) echo 0 ;;
  esac
}

echo "Rest bench: ${RUNS} run(s) of ${SECS} s (sitting ${SIT_SECS} s, asleep ${SLEEP_SECS} s) after ${WARM} s, Xvfb 1440x900 with openbox"
printf "%-34s %20s %12s %7s %12s %8s %8s %8s %8s %8s %8s\n" "program, state" "CPU % (min-max)" "X srv %" "RSS MB" \
  "wakeups/s" "threads" "xcomp %" "CPU/GL" "CPU/oneko" "X/oneko" "RSS/oneko"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "-" }'; }
# with FIGURE TARGET: "figure (<=target)" and the verdict noted; no target: the figure alone.
HELD=()
MISSED=()
with() {
  local fig=$1 tgt=$2 what=$3
  if [ "$tgt" = 0 ]; then printf "%s" "$fig"; return; fi
  if awk -v a="$fig" -v b="$tgt" 'BEGIN {exit !(a <= b)}'; then printf "%s<=%s" "$fig" "$tgt"; echo "$what" >>"$T/held"
  else printf "%s>%s!" "$fig" "$tgt"; echo "$what" >>"$T/missed"; fi
}
: >"$T/held"; : >"$T/missed"
for name in "${ROWS[@]}"; do
  read -r cpu mn mx rss th wk n xs cm <<<"$(mean_of "$name")" || continue
  suffix=""; [[ "$name" == *" +xcompmgr" ]] && suffix=" +xcompmgr"
  read -r gl_cpu _ _ _ _ _ _ _ <<<"$(mean_of "GLFW window 60/s$suffix" || echo "0 0 0 0 0 0 0 0")"
  read -r on_cpu _ _ on_rss _ _ _ on_xs <<<"$(mean_of "oneko$suffix" || echo "0 0 0 0 0 0 0 0")"
  c=$(with "$cpu" "$(target_cpu "$name")" "$name: CPU")
  x=$(with "$xs" "$(target_server "$name")" "$name: X server")
  r=$(with "$rss" "$(target_rss "$name")" "$name: RSS")
  w=$(with "$wk" "$(target_wakeups "$name")" "$name: wake-ups")
  [ -z "$suffix" ] && cm="-"
  printf "%-34s %20s %12s %7s %12s %8s %8s %8s %8s %8s %8s\n" "$name" "$c ($mn-$mx)" "$x" "$r" "$w" "$th" "$cm" \
    "$(ratio "$cpu" "$gl_cpu")" "$(ratio "$cpu" "$on_cpu")" "$(ratio "$xs" "$on_xs")" "$(ratio "$rss" "$on_rss")"
done
echo "what the character did in each row (every run):"
for name in "${ROWS[@]}"; do
  f=$T/did.$(key "$name")
  [ -s "$f" ] && sed "s/^/  $name, /" "$f"
done
for suffix in "" " +xcompmgr"; do
  read -r ff _ <<<"$(mean_of "first frame (s)$suffix" || echo "")"
  [ -n "${ff:-}" ] || continue
  echo "first character window$suffix: $(with "$ff" 0.5 "first frame$suffix") s after start"
done
[ -n "$ONEKO" ] || echo "(oneko is not installed: no oneko row, no ratios to it)"
command -v xpenguins >/dev/null 2>&1 || echo "(xpenguins is not installed: no xpenguins row)"
[ -n "$XSNOW" ] || echo "(xsnow is not installed: no xsnow row, no snow target)"
[ -n "$HIDE_NOTE" ] && echo "$HIDE_NOTE"
[ -n "$SNOW_NOTE" ] && echo "$SNOW_NOTE"
[ -n "$COMP_NOTE" ] && echo "$COMP_NOTE"
held=$(wc -l <"$T/held"); missed=$(wc -l <"$T/missed")
if [ "$missed" = 0 ]; then echo "targets: all ${held} held"
else echo "targets: ${held} held; ${missed} missed: $(paste -sd';' "$T/missed" | sed 's/;/; /g')"; fi
exit 0
