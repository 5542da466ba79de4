#!/usr/bin/env bash
# End-to-end run of website sign-in through the real program under Xvfb with openbox, on a private session bus with
# an accessibility bus: a vault holds a login for a local https site (127.0.0.1, the tests' own certificate) and
# signing in to websites is on. "log me into bank" in the chat opens the vault window; the passphrase typed there
# unlocks it; the site opens through xdg-open in Chromium (the https handler of the run's home, with the desktop's
# assistive technologies on), whose page gets the user name and password and is sent: the site records what it
# received, and the character says it signed in. Screenshots in the artifacts folder.
# Usage: signin_e2e.sh <zeppik> <vault helper> <site program> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
HELPER=${2:?path to the vault helper}
SITE=${3:?path to the sign-in site program}
ARTIFACTS=${4:?folder for the screenshots}
LAUNCHER=/usr/libexec/at-spi-bus-launcher

source "$(dirname "$0")/lib.sh"
if [ -z "${ZEPPIK_E2E_SESSION_BUS:-}" ]; then
  e2e_require_tools dbus-run-session dbus-send xdg-open openssl
  [ -x "$LAUNCHER" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
  command -v chromium >/dev/null 2>&1 || { echo "SKIP: no chromium browser is installed (Debian package chromium)"; exit 77; }
  export ZEPPIK_E2E_SESSION_BUS=1
  exec timeout 200 dbus-run-session -- bash "$0" "$@"
fi
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop signin
e2e_no_daily_questions
mkdir -p "$ARTIFACTS" "$T/bin"
printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION BROWSER
printf 'vault_signin = true\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"

"$LAUNCHER" --launch-immediately >"$T/a11y.log" 2>&1 &
STARTED+=($!)
e2e_wait_for_bus_name org.a11y.Bus || fail "the accessibility bus did not come up"

# The site, on a port of its own choosing.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout "$T/key.pem" -out "$T/cert.pem" \
  >/dev/null 2>&1 || fail "no certificate for the site"
/usr/bin/python3 "$SITE" "$T/cert.pem" "$T/key.pem" "$T/posted" "$T/port" >"$T/site.err" 2>&1 &
STARTED+=($!)
for _ in $(seq 100); do [ -s "$T/port" ] && break; sleep 0.1; done
[ -s "$T/port" ] || fail "the site did not start: $(cat "$T/site.err")"
ADDRESS="https://127.0.0.1:$(cat "$T/port")/login"

# The https handler: Chromium, its page tree published as on a desktop with assistive technologies on.
flags="--no-first-run --disable-background-networking --disable-component-update --disable-sync --disable-gpu"
flags="$flags --force-renderer-accessibility --ignore-certificate-errors --password-store=basic"
flags="$flags --user-data-dir=$T/profile"
[ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
printf '#!/bin/sh\necho $$ >"%s/browser.pid"\nACCESSIBILITY_ENABLED=1 exec chromium %s "$1" >"%s/chromium.log" 2>&1\n' \
  "$T" "$flags" "$T" >"$T/browser"
# The browser goes with the run's other programs, also when the run fails.
end_browser() { [ -s "$T/browser.pid" ] && kill "$(cat "$T/browser.pid")" 2>/dev/null; cleanup; }
trap end_browser EXIT
chmod +x "$T/browser"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '[Desktop Entry]\nType=Application\nName=Test browser\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$T/browser" >"$XDG_DATA_HOME/applications/zeppik-test-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/https=zeppik-test-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

PASS="plum violet river lantern"
"$HELPER" create "$XDG_DATA_HOME/Zeppik/Vault" "$PASS" "Bank" "ann@bank.example" "s3cret-e2e!" "$ADDRESS" ||
  fail "the helper could not make a vault"

e2e_start_with_chat
pid=$ZPID
send_to_chat "log me into bank"
vault=$(find_window "$pid" '^Zeppik Vault$' 15) || fail "the sign-in request did not show the vault window"
said_aloud "Unlock your vault and I'll sign you in." 10 || fail "no request to unlock: $(spoken_text)"
focus_window "$vault"
sleep 0.5
type_slowly "$PASS"
hold Return
said_aloud "Opening it and signing you in" 20 || fail "the sign-in did not start: $(spoken_text)"
said_aloud "You're signed in." 90 || {
  import -window root "$ARTIFACTS/signin_failed.png" 2>/dev/null
  fail "not signed in: $(spoken_text)"
}
sleep 1.5  # the chat's card repaints
import -window root "$ARTIFACTS/signin_signed_in.png" 2>/dev/null
[ "$(cat "$T/posted")" = "$(printf 'user=ann@bank.example\npassword=s3cret-e2e!')" ] ||
  fail "the site received something else: $(cat "$T/posted" 2>/dev/null)"
grep -qF "s3cret-e2e" "$XDG_DATA_HOME/Zeppik/memory.txt" "$T/spoken" "$T/zeppik.out" "$T/zeppik.err" 2>/dev/null &&
  fail "the password is in the state file, a spoken line or the program's output"
kill -0 "$pid" || fail "the program ended"
echo "PASS: \"log me into bank\" unlocked the vault, opened the local site in Chromium through xdg-open, and its" \
  "page received the user name and password"
exit 0
