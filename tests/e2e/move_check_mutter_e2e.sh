#!/usr/bin/env bash
# The move check under headless mutter through XWayland gives the same answer on every start: the program starts
# RUNS times (20 unless told) in one compositor, and every time its character's window goes where it is sent (it
# moves, and the character never says it must stay). In a namespace of its own as mutter_e2e.sh; skipped (77)
# where that or mutter is not to be had.
# Usage: move_check_mutter_e2e.sh <path to zeppik> [runs].
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
e2e_require_tools mutter Xwayland dbus-daemon unshare xdotool xwininfo xprop

if [ -z "${ZEPPIK_E2E_NAMESPACE:-}" ]; then
  # The artifacts folder and the build may lie under /tmp, which the namespace hides: they are bound back in.
  if ! unshare -m -n true 2>/dev/null; then
    echo "SKIP: no mount and network namespace can be made here (unshare -m -n)"
    exit 77
  fi
  exec unshare -m -n env ZEPPIK_E2E_NAMESPACE=1 bash "$0" "$BIN" "${2:-20}"
fi

# ---- inside the namespace: a fresh /tmp, with the binary's and the artifacts' folders bound back when under it ----
keep=()
for p in "$(dirname "$BIN")"; do
  case "$p" in /tmp/*) keep+=("$p") ;; esac
done
hold_dir=
if [ ${#keep[@]} -gt 0 ]; then
  hold_dir=$(mktemp -d /run/zeppik-e2e-hold.XXXXXX 2>/dev/null || mktemp -d /var/tmp/zeppik-e2e-hold.XXXXXX)
  for i in "${!keep[@]}"; do mkdir -p "$hold_dir/$i" && mount --bind "${keep[$i]}" "$hold_dir/$i"; done
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || { echo "SKIP: no fresh /tmp in the namespace"; exit 77; }
mkdir -m 1777 /tmp/.X11-unix
for i in "${!keep[@]}"; do mkdir -p "${keep[$i]}" && mount --bind "$hold_dir/$i" "${keep[$i]}"; done
ip link set lo up 2>/dev/null

E2E_FAIL_LABEL=mutter-starts
T=$(mktemp -d /tmp/zeppik-mutter.XXXXXX)
STARTED=()
trap cleanup EXIT
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_STATE_HOME="$T/home/.local/state"
export XDG_CONFIG_HOME="$T/home/.config" XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p -m 700 "$XDG_DATA_HOME/Zeppik"
(umask 077 && printf 'welcome = false\n' >"$XDG_DATA_HOME/Zeppik/memory.txt")
e2e_no_daily_questions
e2e_record_speech
e2e_session_bus
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

# ---- the compositor ----
mutter --wayland --headless --virtual-monitor 1440x900 >"$T/mutter.out" 2>"$T/mutter.err" &
STARTED+=($!)
mutter_pid=$!
xwayland_up() {
  local s
  auth=$(ls -a "$XDG_RUNTIME_DIR" | grep -m1 '^\.mutter-Xwaylandauth') || return 1
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}" XAUTHORITY="$XDG_RUNTIME_DIR/$auth"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_for 20 xwayland_up || fail "mutter started no XWayland with a window manager on it"
wayland=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9] 2>/dev/null | head -n1)
[ -n "$wayland" ] || fail "mutter opened no Wayland socket"
echo "mutter on $wayland, XWayland on $DISPLAY: $(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $5}')" _NET_WM_NAME)"

runs=${2:-20}
root_xy() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}
stay="This desktop won't let me move my own windows, so I'll stay here."
moved_runs=0
for run in $(seq 1 "$runs"); do
  : >"$T/spoken"
  XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" start_zeppik "zeppik$run"
  W=$(root_window "$ZPID" 20) || fail "start $run: no character window"
  read -r x0 y0 < <(root_xy "$W")
  seen="$x0 $y0"
  for _ in $(seq 1 50); do
    read -r x y < <(root_xy "$W")
    [ "$x $y" != "$x0 $y0" ] && seen="$x $y"
    sleep 0.1
  done
  if grep -qF "$stay" "$T/spoken" 2>/dev/null; then
    echo "start $run: the character said it stays"
  elif [ "$seen" != "$x0 $y0" ]; then
    moved_runs=$((moved_runs + 1))
  else
    echo "start $run: the character's window stayed at $x0 $y0"
  fi
  kill "$ZPID" 2>/dev/null
  gone_now() { ! kill -0 "$ZPID" 2>/dev/null; }
  wait_for 10 gone_now || kill -9 "$ZPID" 2>/dev/null
done
echo "under mutter the character's window went where it was sent in $moved_runs of $runs starts"
[ "$moved_runs" = "$runs" ] || fail "the move check gave another answer in $((runs - moved_runs)) of $runs starts"
exit 0
