#!/usr/bin/env bash
# The X server's cost of a character walking along without a compositor, picture by picture: runs the
# walk-window bench (its path the first argument) under an Xvfb display of its own with openbox (or with no
# window manager, given --no-wm), and prints each case's time a round beside the server's CPU time over the case:
# a window the manager frames, the same window override-redirect (no frame: what the manager's frame costs is the
# difference), and walking with the pictures kept on the server (each step for one round, and for two).
# Usage: walk_window.sh [--no-wm] <shell_walk_window_bench> [seconds a case, default 3]
# Exit 77 when Xvfb or openbox is missing.
set -u
WM=1
if [ "${1:-}" = "--no-wm" ]; then WM=0; shift; fi
BENCH=${1:?path to shell_walk_window_bench}
SECS=${2:-3}
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-walk.XXXXXX")
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[$i]}" 2>/dev/null; wait "${PIDS[$i]}" 2>/dev/null; done
  rm -rf "$T"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$T/display" 2>"$T/xvfb.log" &
XVFB=$!
PIDS+=($XVFB)
for _ in $(seq 1 400); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
if [ "$WM" = 1 ]; then
  openbox --sm-disable >"$T/openbox.log" 2>&1 &
  PIDS+=($!)
  sleep 1
fi
server_ns() { cat /proc/"$XVFB"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
for arg in 0 1 2 3 4 5 6 7; do
  x0=$(server_ns)
  "$BENCH" --benchmark_filter="/$arg/" --benchmark_min_time="$SECS" --benchmark_format=csv 2>/dev/null >"$T/out.csv"
  x1=$(server_ns)
  awk -F, -v x0="$x0" -v x1="$x1" -v arg="$arg" '
    $1 ~ /BM_/ {
      n = $2; what = arg % 3 == 0 ? "walking (new picture, move)" : arg % 3 == 1 ? "pictures alone" : "moves alone"
      if (arg >= 3) what = what ", unmanaged"
      if (arg == 6) what = "walking, kept pictures"
      if (arg == 7) what = "walking, kept pictures, 2 rounds a step"
      printf "%-42s %8.0f rounds %8.1f us a round, program %6.1f us, X server %6.1f us a round\n", what, n, $3, $4,
             (x1 - x0) / 1e3 / n
    }' "$T/out.csv"
done
