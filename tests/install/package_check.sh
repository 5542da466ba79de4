#!/usr/bin/env bash
# The Debian package, made from the finished build as CI makes it (`cpack -G DEB` into the build folder, nothing
# compiled again): it holds the program, its desktop entry, icons, metainfo and documents, depends on its shared
# libraries and the tools it runs, its desktop entry and metainfo pass the validators, and lintian finds no error.
# Usage: package_check.sh <build folder>. Exit 77 means skipped (a tool is missing).
set -u
BUILD=$(cd "${1:?build folder}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-package.XXXXXX")
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

rm -f "$BUILD"/zeppik_*.deb
(cd "$BUILD" && cpack -G DEB) >"$T/cpack.out" 2>&1 || { cat "$T/cpack.out"; fail "cpack -G DEB failed"; }
deb=$(ls "$BUILD"/zeppik_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$T/cpack.out"; fail "cpack made no package"; }
echo "--- $deb"
for field in Package Version Architecture Maintainer Installed-Size Depends Recommends Suggests Section Priority; do
  echo "$field: $(dpkg-deb --field "$deb" "$field")"
done

dpkg-deb --contents "$deb" >"$T/contents"
for f in ./usr/bin/zeppik ./usr/share/applications/zeppik.desktop ./usr/share/metainfo/zeppik.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/zeppik.svg ./usr/share/doc/zeppik/copyright \
  ./usr/share/doc/zeppik/changelog.gz; do
  grep -q " $f\$" "$T/contents" || { cat "$T/contents"; fail "the package lacks $f"; }
done
for n in 16 24 32 48 64 128 256; do
  grep -q " ./usr/share/icons/hicolor/${n}x${n}/apps/zeppik.png\$" "$T/contents" || fail "the package lacks the ${n}x${n} icon"
done
# The shared libraries' packages and the tools.
depends=$(dpkg-deb --field "$deb" Depends)
for p in libc6 libglfw3 libicu72 libsodium23 libargon2-1 fonts-dejavu-core xdg-utils "pulseaudio-utils | alsa-utils"; do
  case ", $depends," in *", $p"[\ ,]*) ;; *) fail "Depends lacks $p: $depends" ;; esac
done
recommends=$(dpkg-deb --field "$deb" Recommends)
for p in espeak-ng libsecret-tools zenity pocketsphinx-en-us; do
  case ", $recommends," in *", $p,"*) ;; *) fail "Recommends lacks $p: $recommends" ;; esac
done

# The files as the package installs them: its desktop entry starts /usr/bin/zeppik.
dpkg-deb -x "$deb" "$T/root"
grep -qx 'Exec=/usr/bin/zeppik' "$T/root/usr/share/applications/zeppik.desktop" ||
  fail "the package's desktop entry does not start /usr/bin/zeppik: $(grep ^Exec= "$T/root/usr/share/applications/zeppik.desktop")"
echo "--- desktop-file-validate"
desktop-file-validate "$T/root/usr/share/applications/zeppik.desktop" || fail "desktop-file-validate refused the entry"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$T/root/usr/share/metainfo/zeppik.metainfo.xml" || fail "appstreamcli refused the metainfo"

echo "--- lintian"
lintian --tag-display-limit 0 "$deb" >"$T/lintian.out" 2>&1
cat "$T/lintian.out"
grep -q '^E:' "$T/lintian.out" && fail "lintian reports errors"
echo "PASS: the package holds the program and its desktop files, depends on its libraries and tools, lintian finds no error"
