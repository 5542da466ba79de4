#!/usr/bin/env bash
# The program's command line through the real binary, with no display to open a window on: --help and --version
# print and end with 0 before anything opens (no data folder is made), an unknown argument gets a clear line and the
# usage on standard error and ends with 2.
# Usage: command_line_check.sh <path to zeppik>.
set -u
BIN=${1:?path to the zeppik binary}
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-args.XXXXXX")
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; for f in "$T"/out "$T"/err; do echo "--- $f"; cat "$f"; done; exit 1; }
version=$(sed -n 's/.*kProgramVersion = "\([0-9.]*\)".*/\1/p' "$(dirname "$0")/../../src/memory/block.h")

# run ARGS...: the program in a private home without a display; its status in status, its streams in $T/out, $T/err.
run() {
  env -i PATH="$PATH" HOME="$T/home" XDG_DATA_HOME="$T/home/data" timeout 10 "$BIN" "$@" >"$T/out" 2>"$T/err"
  status=$?
}

# case: arguments; status; what standard output holds; what standard error holds (grep -F, empty: nothing)
while IFS=';' read -r args want out err; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" = "$want" ] || fail "zeppik $args ended with $status, not $want"
  if [ -n "$out" ]; then
    grep -qF -- "$out" "$T/out" || fail "zeppik $args does not print \"$out\""
  else
    [ ! -s "$T/out" ] || fail "zeppik $args printed on standard output"
  fi
  if [ -n "$err" ]; then
    grep -qF -- "$err" "$T/err" || fail "zeppik $args does not say \"$err\""
  else
    [ ! -s "$T/err" ] || fail "zeppik $args printed on standard error"
  fi
  [ ! -e "$T/home/data/Zeppik" ] || fail "zeppik $args made the data folder"
done <<CASES
--version;0;Zeppik $version;
--help;0;Usage: zeppik [--help | --version];
-h;0;  --version      show the version and exit;
--frobnicate;2;;zeppik: unknown argument "--frobnicate"
--frobnicate;2;;Usage: zeppik [--help | --version]
extra;2;;zeppik: unknown argument "extra"
--version --frobnicate;2;;zeppik: unknown argument "--frobnicate"
--help --version;2;;zeppik: give one of --help and --version
CASES
run --version
[ "$(cat "$T/out")" = "Zeppik $version" ] || fail "--version is not the one line \"Zeppik $version\""

# Without arguments it still starts as before: with no display it says so and ends with 1.
run
[ "$status" = 1 ] || fail "zeppik without a display ended with $status, not 1"
grep -q '^Error: ' "$T/err" || fail "zeppik without a display does not say why"
echo "PASS: --help and --version answer without a window; an unknown argument is refused with the usage"
