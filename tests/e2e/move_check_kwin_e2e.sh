#!/usr/bin/env bash
# The move check under headless KWin (kwin_wayland --virtual) through XWayland gives the same answer on every start:
# the program starts RUNS times (20 unless told) in one compositor, and every time its character's window goes where
# it is sent (it moves, and the character never says it must stay). In a namespace of its own as kwin_native_e2e.sh;
# skipped (77) where that or kwin_wayland is not to be had.
# Usage: move_check_kwin_e2e.sh <path to zeppik> [runs].
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
e2e_require_tools kwin_wayland Xwayland dbus-daemon gdbus unshare xdotool xwininfo xprop

if [ -z "${ZEPPIK_E2E_NAMESPACE:-}" ]; then
  if ! unshare -m -n true 2>/dev/null; then
    echo "SKIP: no mount and network namespace can be made here (unshare -m -n)"
    exit 77
  fi
  exec unshare -m -n env ZEPPIK_E2E_NAMESPACE=1 bash "$0" "$BIN" "${2:-20}"
fi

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
E2E_FAIL_LABEL=kwin-starts
T=$(mktemp -d /tmp/zeppik-kwin.XXXXXX)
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
export QT_QPA_PLATFORM=offscreen
cp /usr/bin/kwin_wayland "$T/kwin_wayland"  # a copy carries no file capability
"$T/kwin_wayland" --virtual --width 1440 --height 900 --xwayland --socket wayland-kw >"$T/kwin.out" 2>"$T/kwin.err" &
STARTED+=($!)
kwin_up() { gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1; }
wait_for 30 kwin_up || fail "KWin offered no scripting interface: $(tail -n3 "$T/kwin.err")"
wayland=wayland-kw
xwayland_up() {
  local s
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
runs=${2:-20}
root_xy() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}
stay="This desktop won't let me move my own windows, so I'll stay here."
moved_runs=0
wait_for 20 xwayland_up || fail "KWin started no XWayland"
for run in $(seq 1 "$runs"); do
  : >"$T/spoken"
  XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=KDE start_zeppik "zeppik$run"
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
echo "under KWin the character's window went where it was sent in $moved_runs of $runs starts"
[ "$moved_runs" = "$runs" ] || fail "the move check gave another answer in $((runs - moved_runs)) of $runs starts"
exit 0
