#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR with cpack into WORK_DIR and checks
# its file list and its dependencies; as root, also installs it with apt-get,
# runs the installed game's --help and removes it again, leaving nothing.
# Usage: deb_package.sh BUILD_DIR WORK_DIR
set -u
build=$(realpath "$1") work=$(realpath -m "$2")
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > cpack.out 2>&1 ||
  { cat cpack.out; fail "cpack failed"; }
deb=$(ls "$work"/dezzaro_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no dezzaro_*.deb in $work"

dpkg-deb -c "$deb" > listing.txt || fail "dpkg-deb -c failed"
awk '{ print $6 }' listing.txt | sed 's|^\./|/|' > files.txt
for path in /usr/games/dezzaro /usr/bin/dezzaro-menu-lint /usr/bin/dezzaro-shaderc \
  /usr/share/dezzaro/menu.lub /usr/share/dezzaro/config.ini /usr/share/dezzaro/font.ttf \
  /usr/share/dezzaro/dice.3ds /usr/share/dezzaro/logo/env.png /usr/share/dezzaro/gui/ \
  /usr/share/dezzaro/strategy.bin \
  /usr/share/applications/dezzaro.desktop /usr/share/metainfo/dezzaro.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/dezzaro.png /usr/share/icons/hicolor/128x128/apps/dezzaro.png \
  /usr/share/icons/hicolor/256x256/apps/dezzaro.png /usr/share/man/man6/dezzaro.6.gz \
  /usr/share/man/man1/dezzaro-menu-lint.1.gz /usr/share/man/man1/dezzaro-shaderc.1.gz \
  /usr/share/doc/dezzaro/copyright /usr/share/doc/dezzaro/changelog.gz; do
  grep -qxF "$path" files.txt || fail "the package lacks $path"
done
# The developer's own settings and build leftovers stay out.
grep -E '\.stamp$|/assetgen|/dezzaro-dicesim|/dezzaro-autoplay|/dezzaro-png' files.txt &&
  fail "the package holds files of the build only"
grep -q 'share/dezzaro/font.ttf -> ../fonts/truetype/dejavu/DejaVuSans.ttf' listing.txt ||
  fail "the font is not a link to the system's: $(grep font.ttf listing.txt)"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libsdl-ttf2.0-0 liblua5.4-0 \
  lib3ds-1-3 fonts-dejavu-core; do
  echo "$depends" | tr ',' '\n' | grep -qE "^ *$package( |$)" ||
    fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section)"

if [ "$(id -u)" -ne 0 ]; then
  echo "PASS (contents and dependencies; SKIP install and removal: they need root)"
  exit 0
fi
if dpkg-query -W -f='${Status}' dezzaro 2>/dev/null | grep -q installed; then
  echo "PASS (contents and dependencies; SKIP install and removal: a dezzaro package is already installed)"
  exit 0
fi
apt=(apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=120)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" > install.out 2>&1 ||
  { cat install.out; fail "apt-get install failed"; }
/usr/games/dezzaro --help | grep -q 'usage: dezzaro' || fail "the installed game does not answer --help"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove dezzaro > remove.out 2>&1 ||
  { cat remove.out; fail "apt-get remove failed"; }
left=$(grep -v '/$' files.txt | while read -r path; do [ -e "$path" ] || [ -L "$path" ] && echo "$path"; done)
[ -z "$left" ] || fail "files left after removal: $left"
[ -e /usr/share/dezzaro ] && fail "/usr/share/dezzaro left after removal"
echo "PASS (contents, dependencies, install and removal)"
