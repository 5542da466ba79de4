#!/usr/bin/env bash
# The installed program, end to end: `cmake --install` of the build into a private home's ~/.local (the README's
# line), the installed files checked by the desktop's validators, then the installed desktop entry's Exec line
# (read from the file, its %-codes taken out) started from / under Xvfb with openbox, as a menu starts it. It
# shows the character window with the entry's StartupWMClass and opens nothing in the source or build folders;
# Settings' "Start at login" then writes an autostart entry that starts the installed program. Once the install is
# removed, a start of the build folder's program points that entry at itself, so none is left pointing nowhere.
# Usage: install_e2e.sh <source folder> <build folder> <folder for the screenshots>. Exit 77 means skipped.
set -u

SRC=$(cd "${1:?source folder}" && pwd)
BUILD=$(cd "${2:?build folder}" && pwd)
ARTIFACTS=${3:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import python3 desktop-file-validate appstreamcli cmake
e2e_start_desktop install
e2e_record_speech
mkdir -p "$ARTIFACTS"
prefix="$HOME/.local"

# ---- installing ----
cmake --install "$BUILD" --prefix "$prefix" >"$T/install.out" 2>"$T/install.err" || fail "cmake --install failed"
entry="$prefix/share/applications/zeppik.desktop"
metainfo="$prefix/share/metainfo/zeppik.metainfo.xml"
for f in bin/zeppik share/applications/zeppik.desktop share/metainfo/zeppik.metainfo.xml \
  share/icons/hicolor/scalable/apps/zeppik.svg share/doc/zeppik/copyright share/doc/zeppik/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/zeppik" ] || fail "bin/zeppik is not a program"
# Every size of the theme, each picture as large as its folder says.
for n in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${n}x${n}/apps/zeppik.png"
  [ -s "$png" ] || fail "no ${n}x${n} icon"
  size=$(python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png") || fail "the ${n}x${n} icon is not a PNG"
  [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
cp "$prefix/share/icons/hicolor/48x48/apps/zeppik.png" "$ARTIFACTS/icon_48.png"
cp "$prefix/share/icons/hicolor/256x256/apps/zeppik.png" "$ARTIFACTS/icon_256.png"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/zeppik.svg" || fail "the scalable icon is not an SVG"
# The installed manifest lists what was installed, the desktop entry written at install time included.
cp "$BUILD/install_manifest.txt" "$T/install_manifest.txt"
grep -qx "$entry" "$T/install_manifest.txt" || fail "the desktop entry is not in install_manifest.txt"

echo "--- desktop-file-validate $entry"
desktop-file-validate "$entry" >"$T/validate.out" 2>&1
status=$?
cat "$T/validate.out"
[ $status -eq 0 ] || fail "desktop-file-validate refused the desktop entry"
grep -q 'error' "$T/validate.out" && fail "desktop-file-validate reports an error"
echo "--- appstreamcli validate --no-net $metainfo"
appstreamcli validate --no-net "$metainfo" >"$T/appstream.out" 2>&1
status=$?
cat "$T/appstream.out"
[ $status -eq 0 ] || fail "appstreamcli refused the metainfo"

# ---- the menu's start ----
# Exec split by the entry's quoting, its %-codes taken out (none is given by a menu start without files).
mapfile -d '' -t argv < <(python3 - "$entry" <<'PY'
import re, shlex, sys
exec_line = next(l for l in open(sys.argv[1]) if l.startswith("Exec="))[5:].rstrip("\n")
exec_line = re.sub(r"%[fFuUdDnNickvm]", "", exec_line).replace("%%", "%")
sys.stdout.write("\0".join(shlex.split(exec_line)) + "\0")
PY
)
[ ${#argv[@]} -ge 1 ] || fail "the desktop entry has no Exec line"
[ "${argv[0]}" = "$prefix/bin/zeppik" ] || fail "the desktop entry starts ${argv[0]}, not the installed program"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

(cd / && exec "${argv[@]}") >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
root=$(root_window "$pid" 20) || fail "the installed program shows no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at the first start"
sleep 1.5
timeout 20 import -window "$root" "$ARTIFACTS/installed_character.png" 2>/dev/null || fail "no screenshot of the character"
xprop -id "$root" WM_CLASS | grep -q "\"$wm_class\"\$" ||
  fail "the character window's class is not the entry's StartupWMClass $wm_class: $(xprop -id "$root" WM_CLASS)"
# What the running program opened (files, fonts, libraries): nothing in the checkout or its build.
# Files this script was handed (the test runner's log) are left out: the program inherits them.
inherited=$(for f in /proc/$$/fd/*; do readlink "$f"; done 2>/dev/null)
opened=$( (for f in /proc/$pid/fd/*; do readlink "$f"; done 2>/dev/null; awk '{print $6}' "/proc/$pid/maps" 2>/dev/null) |
  grep -F -e "$SRC/" -e "$BUILD/" | grep -vxF -e "${inherited:-/}" | sort -u)
[ -z "$opened" ] || fail "the installed program opened files of the source or build folder: $opened"

# ---- Start at login, from Settings > Companion ----
autostart="$XDG_CONFIG_HOME/autostart/zeppik.desktop"
[ ! -e "$autostart" ] || fail "an autostart entry exists before the switch was touched"
focus_window "$chat"
read -r cx cy cw ch <<<"$(geometry "$chat")"
click_in "$chat" $((cw - 12 - 15 - 2 * 32)) 78  # the gear, third of the buttons at the right of the tab row
sleep 0.5
click_in "$chat" 60 162  # "Companion" in the side list
sleep 0.5
xdotool mousemove --sync $((cx + 300)) $((cy + 300))
for _ in $(seq 1 15); do xdotool click 5; sleep 0.05; done
sleep 0.6
click_in "$chat" 442 510  # the switch of the section's last row
for _ in $(seq 1 50); do [ -e "$autostart" ] && break; sleep 0.1; done
timeout 20 import -window "$chat" "$ARTIFACTS/installed_start_at_login.png" 2>/dev/null
[ -e "$autostart" ] || fail "\"Start at login\" wrote no autostart entry"
cat "$autostart"
login_exec=$(sed -n 's/^Exec=//p' "$autostart" | python3 -c 'import shlex,sys; print(shlex.split(sys.stdin.read())[0])')
[ "$login_exec" = "$prefix/bin/zeppik" ] || fail "the autostart entry starts $login_exec, not the installed program"
kill -TERM "$pid"
wait_exit "$pid" 10

# ---- removed ----
# Uninstalled by the manifest: nothing of Zeppik stays in the prefix. The build folder's program, started next,
# finds the autostart entry naming the removed program and points it at itself.
xargs -d '\n' rm -f <"$T/install_manifest.txt" || fail "the installed files could not be removed"
# (The data folder, share/Zeppik, is the user's own and stays.)
left=$(find "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons" "$prefix/share/metainfo" \
  "$prefix/share/doc" -type f 2>/dev/null)
[ -z "$left" ] || fail "removing the install left: $left"
"$BUILD/zeppik" >"$T/build.out" 2>"$T/build.err" &
pid=$!
STARTED+=("$pid")
root_window "$pid" 20 >/dev/null || fail "the build folder's program shows no character window"
for _ in $(seq 1 100); do grep -qxF "Exec=\"$BUILD/zeppik\"" "$autostart" && break; sleep 0.1; done
grep -qxF "Exec=\"$BUILD/zeppik\"" "$autostart" || fail "the start left the autostart entry at $(grep '^Exec=' "$autostart")"
grep -qxF "TryExec=$BUILD/zeppik" "$autostart" || fail "TryExec was not rewritten with Exec: $(cat "$autostart")"
kill -TERM "$pid"
wait_exit "$pid" 10

echo "PASS: cmake --install puts bin/zeppik, its entry, icons and metainfo in place and the validators accept them;" \
  "the entry's Exec shows the character; Start at login starts the installed program; once it is removed, a start" \
  "points the autostart entry at the program that runs"
