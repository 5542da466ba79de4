#!/usr/bin/env bash
# Process CPU of the real program at rest: starts it under Xvfb and openbox with a private home, lets it settle,
# then reads its user and system time over the measuring window. Prints the figures; exit 77 without Xvfb.
# Usage: rest_cpu.sh <path to zeppik> [seconds, default 20]
set -u
BIN=${1:?path to the zeppik binary}
SECS=${2:-20}
for tool in Xvfb openbox xdotool; do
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

export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_STATE_HOME="$T/home/.local/state"
export XDG_CONFIG_HOME="$T/home/.config" XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset ZEPPIK_PERF

Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$T/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
openbox --sm-disable >/dev/null 2>&1 &
PIDS+=($!)
sleep 0.5

"$BIN" >/dev/null 2>"$T/zeppik.err" &
Z=$!
PIDS+=($Z)
for _ in $(seq 1 200); do xdotool search --all --pid "$Z" --name '^Zeppik$' >/dev/null 2>&1 && break; sleep 0.05; done
sleep 2  # settle after start-up

ticks() { awk '{print $14 + $15}' "/proc/$Z/stat"; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N)
c0=$(ticks)
sleep "$SECS"
c1=$(ticks)
t1=$(date +%s.%N)
kill -0 "$Z" 2>/dev/null || { echo "the program ended early"; tail "$T/zeppik.err"; exit 1; }
awk -v c0="$c0" -v c1="$c1" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0;
  printf "at rest: %.2f s CPU over %.2f s wall = %.2f%% of one core (target: under 1%%)\n", cpu, wall, 100 * cpu / wall
}'
