#!/usr/bin/env bash
# The README's first command on a fresh clone: scripts/run installs what is missing, builds and starts Zeppik, and
# the character's window shows under Xvfb with openbox.
# Usage: run_script_e2e.sh <the checkout to clone>. Exit 77 means skipped.
set -u

SRC=${1:?the checkout to clone}

# The compiler cache of the user who runs the tests, before the home folder is made private.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null)}
fi

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo git
e2e_start_desktop run_script

git clone -q "$SRC" "$T/clone" 2>"$T/clone.err" || fail "could not clone $SRC"
(cd "$T/clone" && exec scripts/run) >"$T/run.out" 2>"$T/run.err" &
pid=$!
STARTED+=("$pid")

# Building takes a while; the window comes once the program runs.
w=""
for _ in $(seq 1 1200); do
  # The tray icon's window has the same name and stays unmapped without a tray: only a viewable one counts.
  w=""
  for c in $(xdotool search --all --name '^Zeppik$' 2>/dev/null); do
    if xwininfo -id "$c" 2>/dev/null | grep -q "Map State: IsViewable"; then w=$c; break; fi
  done
  [ -n "$w" ] && break
  kill -0 "$pid" 2>/dev/null || fail "scripts/run ended before the character showed: $(tail -5 "$T/run.err")"
  sleep 0.5
done
[ -n "$w" ] || fail "no character window within 10 minutes"
geo=$(xwininfo -id "$w" | awk '/Width/{wd=$2} /Height/{h=$2} END{print wd"x"h}')
[ "$geo" = "150x170" ] || fail "the character's window is $geo, not 150x170"
# scripts/run hands its process over to the program itself.
[ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$pid" ] || fail "the window is not the program scripts/run started"
echo "PASS: scripts/run on a fresh clone shows the character"
