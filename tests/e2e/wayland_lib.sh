# Shared pieces of the end-to-end scripts under the Wayland compositors (mutter, GNOME Shell, KWin, sway): the run in
# a namespace of its own, the private session, the compositors' start, the test's native probe windows and the checks
# on them, the move check over many starts, and sway's unprivileged user.
# Sourced after lib.sh (source "$(dirname "$0")/wayland_lib.sh"); the scripts set BIN before calling the helpers.

# wait_for SECONDS COMMAND...: true once the command succeeds, within that many seconds of the clock (lib.sh's
# counts tries, and here a check may take a while: a compositor's list is read through a script or a bus call).
wait_for() {
  local end=$(( ${EPOCHREALTIME/./} + $1 * 1000000 ))
  shift
  while :; do
    "$@" && return 0
    [ "${EPOCHREALTIME/./}" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# ---- a mount and network namespace of its own ----

# wl_enter_namespace ARG...: outside the namespace, runs this script again inside a fresh one with these arguments
# (skipped, 77, where none can be made); inside it, returns.
wl_enter_namespace() {
  [ -n "${ZEPPIK_E2E_NAMESPACE:-}" ] && return 0
  if ! unshare -m -n true 2>/dev/null; then
    echo "SKIP: no mount and network namespace can be made here (unshare -m -n)"
    exit 77
  fi
  exec unshare -m -n env ZEPPIK_E2E_NAMESPACE=1 bash "$0" "$@"
}

# wl_fresh_tmp DIR...: inside the namespace, a fresh /tmp (and its X11 socket folder); each folder given that lay
# under /tmp (the build, the artifacts) is bound back in. The loopback is brought up.
wl_fresh_tmp() {
  local keep=() p i hold_dir=
  for p in "$@"; do
    case "$p" in /tmp/*) keep+=("$p") ;; esac
  done
  if [ ${#keep[@]} -gt 0 ]; then
    hold_dir=$(mktemp -d /run/zeppik-e2e-hold.XXXXXX 2>/dev/null || mktemp -d /var/tmp/zeppik-e2e-hold.XXXXXX)
    for i in "${!keep[@]}"; do mkdir -p "$hold_dir/$i" && mount --bind "${keep[$i]}" "$hold_dir/$i"; done
  fi
  mount -t tmpfs -o mode=1777 tmpfs /tmp || { echo "SKIP: no fresh /tmp in the namespace"; exit 77; }
  mkdir -m 1777 /tmp/.X11-unix
  for i in "${!keep[@]}"; do mkdir -p "${keep[$i]}" && mount --bind "$hold_dir/$i" "${keep[$i]}"; done
  ip link set lo up 2>/dev/null
}

# wl_session: a private home and runtime folder under T, a user past the welcome with no daily questions, the
# speech recorded, a private session bus, and no display of the host's.
wl_session() {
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
}

# ---- the compositors ----

# mutter_xwayland_up: true once mutter's (or GNOME Shell's) XWayland has a window manager on it; sets DISPLAY and
# XAUTHORITY.
mutter_xwayland_up() {
  local s
  auth=$(ls -a "$XDG_RUNTIME_DIR" | grep -m1 '^\.mutter-Xwaylandauth') || return 1
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}" XAUTHORITY="$XDG_RUNTIME_DIR/$auth"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# kwin_xwayland_up: the same for KWin's XWayland, which takes no authority file.
kwin_xwayland_up() {
  local s
  s=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
  [ -n "$s" ] || return 1
  export DISPLAY=":${s#X}"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# start_mutter: headless mutter with its XWayland up; sets mutter_pid, wayland (its socket's name) and DISPLAY.
start_mutter() {
  mutter --wayland --headless --virtual-monitor 1440x900 >"$T/mutter.out" 2>"$T/mutter.err" &
  STARTED+=($!)
  mutter_pid=$!
  wait_for 20 mutter_xwayland_up || fail "mutter started no XWayland with a window manager on it"
  wayland=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9] 2>/dev/null | head -n1)
  [ -n "$wayland" ] || fail "mutter opened no Wayland socket"
  echo "mutter on $wayland, XWayland on $DISPLAY: $(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $5}')" _NET_WM_NAME)"
}

# start_kwin: headless KWin with its scripting interface on the session bus; sets wayland. Its XWayland is waited
# for with kwin_xwayland_up.
start_kwin() {
  export QT_QPA_PLATFORM=offscreen
  cp /usr/bin/kwin_wayland "$T/kwin_wayland"  # a copy carries no file capability
  "$T/kwin_wayland" --virtual --width 1440 --height 900 --xwayland --socket wayland-kw >"$T/kwin.out" 2>"$T/kwin.err" &
  STARTED+=($!)
  wait_for 30 kwin_up || fail "KWin offered no scripting interface: $(tail -n3 "$T/kwin.err")"
  wayland=wayland-kw
}
kwin_up() { gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1; }

# root_xy WINDOW: "x y" of the window's upper-left corner on the screen.
root_xy() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

# ---- the test's native windows ----

# wl_write_probe FILE: the probe, a Wayland-native GTK window: probe.py PRGNAME TITLE.
wl_write_probe() {
  cat >"$1" <<'PY'
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, GLib
GLib.set_prgname(sys.argv[1])
w = Gtk.Window(title=sys.argv[2])
w.set_default_size(400, 250)
w.connect("destroy", Gtk.main_quit)
w.show_all()
Gtk.main()
PY
}

# wl_native_windows: the probe "Probe Notes" (zeppikprobe) and "Other Notes" (zeppikother) on the compositor's
# socket, placed by the script's move_to and read by its frame_of ("x y width height minimised|shown ..."); skipped
# (77) without python3-gi's GTK.
wl_native_windows() {
  local sys_python=/usr/bin/python3 app
  wl_write_probe "$T/probe.py"
  "$sys_python" -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
    { echo "SKIP: python3-gi with GTK 3 is missing"; exit 77; }
  for app in zeppikprobe:"Probe Notes" zeppikother:"Other Notes"; do
    GDK_BACKEND=wayland WAYLAND_DISPLAY="$wayland" "$sys_python" "$T/probe.py" "${app%%:*}" "${app#*:}" \
      >>"$T/probe.out" 2>&1 &
    STARTED+=($!)
  done
  wait_for 15 probe_listed || fail "the native windows are not in the extension's list"
  move_to "Probe Notes" 300 450 600 300
  move_to "Other Notes" 1000 100 400 250
  wait_for 10 probe_placed || fail "the probe did not go where the test put it: $(frame_of "Probe Notes")"
  echo "native windows: probe at $(frame_of "Probe Notes"), other at $(frame_of "Other Notes")"
}
probe_listed() { [ -n "$(frame_of "Probe Notes")" ] && [ -n "$(frame_of "Other Notes")" ]; }
probe_placed() { [ "$(frame_of "Probe Notes" | awk '{print $1, $2}')" = "300 450" ]; }

# wl_on_probe: true while the character's window W sits across the probe's top, its middle over the window.
wl_on_probe() {
  local px py pw ph cx cy
  read -r px py pw ph _ <<<"$(frame_of "Probe Notes")"
  read -r cx cy < <(root_xy "$W")
  [ -n "${px:-}" ] && [ -n "${cx:-}" ] || return 1
  local mid=$((cx + 75))
  [ "$mid" -ge "$px" ] && [ "$mid" -le $((px + pw)) ] && [ "$cy" -lt "$py" ] && [ $((cy + 170)) -gt $((py - 10)) ] &&
    [ $((cy + 170)) -le $((py + 80)) ]
}

# The checks on the probe below go through the script's own hooks: probe_frame and other_frame (the frames
# "x y width height state" of the two native windows), tell LINE (a line typed into the chat), heard (what was
# said, on one line), on_probe (whether the character sits on the probe), where_both (the two places, for a failure),
# sit_report (the two places once it sits) and char_place (the character's window, "x y width height").

# wl_title_hooks: those hooks where the script's frame_of reads the windows by title, the chat is the app window
# $chat and the character's window W is read through xwininfo (GNOME Shell, KWin).
wl_title_hooks() {
  probe_frame() { frame_of "Probe Notes"; }
  other_frame() { frame_of "Other Notes"; }
  tell() { chat_send "$chat" "$1"; }
  heard() { spoken_text; }
  on_probe() { wl_on_probe; }
  where_both() {
    echo "character at $(root_xy "$W" 2>/dev/null; xwininfo -id "$W" | grep Absolute | tr -s ' ' | tr '\n' ' '), window $(frame_of "Probe Notes")"
  }
  sit_report() { echo "window $(frame_of "Probe Notes"), character $(root_xy "$W")"; }
  char_place() { echo "$(root_xy "$W") 150 170"; }
  xdo() { "$@"; }
  app_open() {  # (sets chat to the window found)
    local w
    for w in $(xdotool search --all --pid "$ZPID" --name '^Talk to Zeppik$' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { chat=$w; return 0; }
    done
    return 1
  }
}

# ask SECONDS LINE CHECK...: LINE typed into the chat, until CHECK holds within SECONDS; a request the character
# answers with "tied up" (a pastime of its own holds it) is asked again a few seconds later, as a person would.
ask() {
  local limit=$1 line=$2 tied end
  shift 2
  tied=$(heard | grep -o "a bit tied up" | wc -l)
  end=$(( ${EPOCHREALTIME/./} + limit * 1000000 ))
  tell "$line"
  while :; do
    "$@" && return 0
    [ "${EPOCHREALTIME/./}" -ge "$end" ] && return 1
    if [ "$(heard | grep -o "a bit tied up" | wc -l)" -gt "$tied" ]; then
      tied=$(heard | grep -o "a bit tied up" | wc -l)
      sleep 4
      tell "$line"
    fi
    sleep 0.1
  done
}

# wl_sits_on_probe: the character sits on the probe by itself, or once asked to climb on it.
wl_sits_on_probe() {
  if ! wait_for 20 on_probe; then
    tell "climb on top of zeppikprobe"
    wait_for 25 on_probe || fail "the character never sat on the native window: $(where_both); said: $(heard)"
  fi
  echo "the character sits on the native window: $(sit_report)"
}

# wl_minimise_alone MINIMISED SHOWN: "minimise zeppikprobe" puts the probe's state to MINIMISED and leaves the other
# window's at SHOWN.
wl_minimise_alone() {
  probe_minimised() { [ "$(probe_frame | awk '{print $5}')" = "$1" ]; }
  ask 30 "minimise zeppikprobe" probe_minimised "$1" || fail "the native window was not minimised: $(probe_frame); said: $(heard)"
  [ "$(other_frame | awk '{print $5}')" = "$2" ] || fail "the other window was touched: $(other_frame)"
  echo "\"minimise zeppikprobe\" minimised it alone: probe $(probe_frame), other $(other_frame)"
}

# wl_tidy_and_put_back: "tidy my windows" moves the probe and "put my windows back" puts it where it was.
wl_tidy_and_put_back() {
  before_tidy=$(probe_frame)
  probe_moved() { [ "$(probe_frame)" != "$before_tidy" ]; }
  ask 40 "tidy my windows" probe_moved || fail "the tidy left the native window where it was: $(probe_frame); said: $(heard)"
  echo "the tidy moved the native window: $before_tidy -> $(probe_frame)"
  sleep 3
  probe_back() { [ "$(probe_frame)" = "$before_tidy" ]; }
  ask 40 "put my windows back" probe_back || fail "\"put my windows back\" did not restore it: $(probe_frame), was $before_tidy; said: $(heard)"
  echo "\"put my windows back\" restored it: $(probe_frame)"
}

# wl_double_click_opens: the app window, closed with Ctrl+W, opens again on a double-click on the character. Goes
# through the script's hooks focus_app (the keyboard to the app window), xdo (xdotool on the program's X display),
# app_open (the app window is viewable) and the character's X window $W.
wl_double_click_opens() {
  local dy opened= closed=
  app_closed() { ! app_open; }
  # (A window just shown may not have the keyboard yet: the focus is given again.)
  for _ in 1 2 3; do
    focus_app
    sleep 0.5
    xdo xdotool key --delay 200 ctrl+w
    wait_for 4 app_closed && { closed=1; break; }
  done
  [ -n "$closed" ] || fail "Ctrl+W did not close the app window"
  # The figure's body, a little lower or higher on each try (a pose may leave one spot empty).
  for dy in 105 120 90 135; do
    xdo xdotool mousemove --window "$W" 75 "$dy" click --repeat 2 --delay 90 1
    wait_for 3 app_open && { opened=1; break; }
  done
  [ -n "$opened" ] || fail "a double-click on the character opened no app window (character at $(char_place)); said: $(heard)"
  # The compositor may still place the new window: the chat is typed into once it stays put.
  app_place() { app_open && xdo xwininfo -id "$chat" | grep -E "Absolute|Width|Height" | tr -s ' ' | tr '\n' ' '; }
  settled() { local a; a=$(app_place); sleep 0.5; [ -n "$a" ] && [ "$a" = "$(app_place)" ]; }
  wait_for 10 settled || true
  # The double-click focused the character's window; the keyboard goes back to the app window as a click on it gives
  # it (XWayland's test clicks reach the X server alone, and GNOME Shell moves no focus for them).
  focus_app
  sleep 0.5
  echo "a double-click on the character opened the app window: $(app_place)"
}

# wl_reminder_fires: a reminder typed into the chat fires: its line is said when it falls due (the answer to the
# request names only its time).
wl_reminder_fires() {
  local said
  said=$(heard | grep -o "stretch" | wc -l)
  stretch_said() { [ "$(heard | grep -o "stretch" | wc -l)" -gt "$said" ]; }
  ask 40 "remind me to stretch in 5 seconds" stretch_said || fail "the reminder was not said: $(heard)"
  echo "the reminder typed in the chat fired: $(heard | grep -oE "[^.!?]*stretch[^.!?]*[.!?]" | tail -n1)"
}

# wl_peek_at_other: "peek at zeppikother" walks the character over to the other native window: before it says its
# peek line, which names that window, its middle stood under the window's middle (kept 25 points inside the display).
# The script's char_place hook gives the character's window as "x y width height". (Once the peek is over the
# character may hop onto a window at once: its place is read all along the way, not after the line.)
wl_peek_at_other() {
  local ox ow target said trail= tries=0 there=
  peek_lines='(zeppikother looks busy|going on in zeppikother|Nothing to see in zeppikother|Sneaky peek at zeppikother)'
  said=$(heard | grep -oE "$peek_lines" | wc -l)
  read -r ox _ ow _ <<<"$(other_frame)"
  target=$((ox + ow / 2))
  [ "$target" -gt $((1440 - 25)) ] && target=$((1440 - 25))
  peek_said() {
    local cx cy cw mid
    read -r cx cy cw _ <<<"$(char_place)"
    if [ -n "${cx:-}" ]; then
      mid=$((cx + cw / 2))
      [ "$mid" -ge $((target - 12)) ] && [ "$mid" -le $((target + 12)) ] && there="$cx $cy"
      tries=$((tries + 1))
      [ $((tries % 8)) = 0 ] && trail+="$cx,$cy "
    fi
    [ "$(heard | grep -oE "$peek_lines" | wc -l)" -gt "$said" ]
  }
  # A character busy with a pastime of its own lets the peek go without a word: it is asked once more.
  ask_peek() { tell "peek at zeppikother"; wait_for 35 peek_said; }
  ask_peek || ask_peek ||
    fail "no peek at the other native window: character $(char_place), window $(other_frame); its way: $trail; said: $(heard)"
  [ -n "$there" ] ||
    fail "the character peeked without standing under the other window's middle ($target): window $(other_frame); its way: $trail"
  echo "the character peeked at the other native window: it stood at $there (its middle under $target) below the window $(other_frame); said: $(heard | grep -oE "$peek_lines" | tail -n1)"
}

# wl_close_alone: "close zeppikprobe" closes the probe (it leaves the compositor's list) and leaves the other window.
wl_close_alone() {
  probe_closed() { [ -z "$(probe_frame)" ]; }
  ask 40 "close zeppikprobe" probe_closed || fail "\"close zeppikprobe\" left it open: $(probe_frame); said: $(heard)"
  [ -n "$(other_frame)" ] || fail "the other window was closed too"
  echo "\"close zeppikprobe\" closed it alone: other $(other_frame)"
}

# ---- the move check over many starts ----

# wl_move_check COMPOSITOR RUNS VAR=VALUE...: the program starts RUNS times with these variables, and every time its
# character's window goes where it is sent (it moves, and the character never says it must stay).
wl_move_check() {
  local compositor=$1 runs=$2 run x0 y0 x y seen moved_runs=0 W
  shift 2
  local stay="This desktop won't let me move my own windows, so I'll stay here."
  for run in $(seq 1 "$runs"); do
    : >"$T/spoken"
    start_zeppik "zeppik$run" "$@"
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
    wait_for 10 zeppik_gone || kill -9 "$ZPID" 2>/dev/null
  done
  echo "under $compositor the character's window went where it was sent in $moved_runs of $runs starts"
  [ "$moved_runs" = "$runs" ] || fail "the move check gave another answer in $((runs - moved_runs)) of $runs starts"
}
zeppik_gone() { ! kill -0 "$ZPID" 2>/dev/null; }

# ---- sway, as an unprivileged user ----

# wl_sway_user: sway refuses root, so as root the run goes as ZEPPIK_E2E_USER (zptest where there is one, else
# nobody, which every Debian system has) through RUN_AS; skipped (77) without one. Sets user.
wl_sway_user() {
  RUN_AS=()
  if [ "$(id -u)" = 0 ]; then
    user=${ZEPPIK_E2E_USER:-zptest}
    [ -z "${ZEPPIK_E2E_USER:-}" ] && ! id "$user" >/dev/null 2>&1 && user=nobody
    if ! id "$user" >/dev/null 2>&1 || [ "$(id -u "$user")" = 0 ]; then
      echo "SKIP: sway refuses root and there is no unprivileged user $user to run it as (useradd -m $user)"
      exit 77
    fi
    RUN_AS=(runuser -u "$user" --)
  else
    user=$(id -un)
  fi
}

# wl_sway_scratch NAME: the scratch folder T (zeppik-NAME.*) with run, home and bin folders the user owns; a build
# the user may not run (under root's home, say) is run from a copy in it. Ends everything started at exit.
wl_sway_scratch() {
  T=$(mktemp -d "/tmp/zeppik-$1.XXXXXX")
  STARTED=()
  trap cleanup EXIT
  chmod 755 "$T"
  mkdir -p "$T/run" "$T/home" "$T/bin"
  if ! "${RUN_AS[@]}" test -x "$BIN"; then
    cp "$BIN" "$T/bin/zeppik" && chmod 755 "$T/bin/zeppik" && BIN="$T/bin/zeppik"
    "${RUN_AS[@]}" test -x "$BIN" || { echo "SKIP: $user cannot run $BIN"; exit 77; }
  fi
  [ -n "${RUN_AS[*]}" ] && chown "$user" "$T/run" "$T/home" "$T/bin"
  chmod 700 "$T/run"
}

# wl_sway_speech: the speech tool stand-in, which records every line spoken in the user's home.
wl_sway_speech() {
  printf '#!/bin/sh\ncase " $* " in *" --voices"*) exit 0 ;; esac\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' \
    "$T/home" "$T/home" >"$T/bin/espeak-ng"
  chmod 755 "$T/bin/espeak-ng"
}

# as_user COMMAND...: runs it as the user, with a clean environment whose home and runtime folders are the run's.
as_user() {
  "${RUN_AS[@]}" env -i PATH="$T/bin:/usr/local/bin:/usr/bin:/bin" HOME="$T/home" XDG_RUNTIME_DIR="$T/run" \
    XDG_DATA_HOME="$T/home/.local/share" XDG_CONFIG_HOME="$T/home/.config" XDG_STATE_HOME="$T/home/.local/state" \
    XDG_CACHE_HOME="$T/home/.cache" "$@"
}

# start_sway: headless sway with the config $T/sway.conf, as the user; sets sway_pid, wayland and display (the X11
# display its XWayland opened). As root the compositor runs under runuser, which does not pass the end on: it is
# ended by its own pid too.
start_sway() {
  before=$(ls /tmp/.X11-unix 2>/dev/null | sort)
  as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$T/sway.conf" \
    >"$T/sway.out" 2>"$T/sway.err" &
  STARTED+=($!)
  wait_for 10 sway_found || fail "sway did not start"
  STARTED+=($sway_pid)
  wait_for 10 wayland_found || fail "sway opened no Wayland socket"
}
sway_found() { sway_pid=$(pgrep -u "$user" -f -- "-c $T/sway.conf" | head -n1); [ -n "$sway_pid" ]; }
wayland_found() { wayland=$(cd "$T/run" && ls wayland-[0-9] 2>/dev/null | head -n1); [ -n "$wayland" ]; }
# XWayland's display: the socket that appeared owned by the user.
display_found() {
  local s
  for s in $(ls /tmp/.X11-unix 2>/dev/null | sort); do
    grep -qx "$s" <<<"$before" && continue
    [ "$(stat -c %U "/tmp/.X11-unix/$s")" = "$user" ] && display=":${s#X}"
  done
  [ -n "${display:-}" ]
}
# x COMMAND...: an X11 client as the user on sway's XWayland.
x() { as_user DISPLAY="$display" "$@"; }

# The program of this run, as the user: the one whose runtime folder is this run's (sets pid).
zeppik_found() {
  local p
  for p in $(pgrep -u "$user" -x zeppik); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$T/run" && pid=$p
  done
  [ -n "${pid:-}" ]
}

# wl_sway_memory: a user past the welcome, so the app window opens on the chat; no daily question takes the chat's
# next line.
wl_sway_memory() {
  mkdir -p "$T/home/.local/share/Zeppik"
  printf 'welcome = false\nmood_checkin = false\ngratitude = false\n' >"$T/home/.local/share/Zeppik/memory.txt"
  [ -n "${RUN_AS[*]}" ] && chown -R "$user" "$T/home"
}

# sway_app_place: ax ay aw ah, the app window $app's place and size on sway's XWayland.
sway_app_place() {
  read -r ax ay aw ah <<<"$(x xwininfo -id "$app" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')"
}

# sway_type_line LINE: a click on the app window's input (at the place sway_app_place read), the line typed and sent.
sway_type_line() {
  x xdotool mousemove --sync $((ax + aw / 2 - 40)) $((ay + ah - 27)) click 1
  sleep 0.3
  x xdotool type --delay 60 "$1"
  sleep 0.2
  x xdotool key Return
}
