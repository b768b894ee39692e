#!/usr/bin/env bash
# Packs a build into its Debian package afresh and checks it: the file's name,
# lintian (no error, no warning), the control fields, the dependencies against
# the libraries the program really loads, every file a desktop needs in its
# place, and the unpacked program showing its title in a window.
#
# Usage: package_test.sh BUILD_DIR PACKAGED_WINDOW_TEST VERSION
set -euo pipefail

build_dir=$1
window_test=$2
version=$3
source "$(dirname "$0")/check_helpers.sh"
work=$scratch

# The value of FIELD in the package's control file.
field() {
  dpkg-deb -f "$package" "$1"
}

# The installed package that holds the library file PATH, or nothing. dpkg
# knows a file by the path its package gave, which on a merged /usr may be
# either side of the /lib link, and of a symbolic link to it.
owner_of() {
  local candidate real
  real=$(readlink -f "$1")
  for candidate in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr${1#/usr}" "/usr${real#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
  done
  return 0
}

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
}
arch=$(dpkg --print-architecture)
package=$work/mind-nudge_${version}_${arch}.deb
if [ ! -f "$package" ]; then
  echo "FAIL: no $(basename "$package"); cpack made: $(cd "$work" && echo *.deb)"
  exit 1
fi

lintian --fail-on error,warning "$package" || fail "lintian finds errors or warnings"

[ "$(field Package)" = mind-nudge ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"

root=$work/root
dpkg-deb -x "$package" "$root"
program=$root/usr/games/mind-nudge
[ -x "$program" ] || fail "usr/games/mind-nudge is missing or not executable"

# Every library the program loads by name belongs to a package that Depends
# names: found on this machine through dpkg, as dpkg-shlibdeps finds them.
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
if [ -x "$program" ]; then
  while read -r library; do
    # awk reads to the end: a reader that stops early would fail ldconfig's pipe.
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && !found { found = $NF } END { print found }')
    owner=$([ -z "$path" ] || owner_of "$path")
    if [ -z "$owner" ]; then
      fail "no installed package holds $library"
    elif ! grep -qxF "$owner" <<<"$depended"; then
      fail "Depends ($depends) does not name $owner, which holds $library"
    fi
  done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  grep -q '^libsdl2' <<<"$depended" || fail "Depends does not name SDL2: $depends"
fi

for file in usr/share/applications/mind-nudge.desktop usr/share/man/man6/mind-nudge.6.gz \
  usr/share/doc/mind-nudge/README.md usr/share/doc/mind-nudge/copyright \
  usr/share/doc/mind-nudge/changelog.gz \
  usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/mind-nudge.png; do
  [ -s "$root/$file" ] || fail "$file is missing or empty"
done
unexpected=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(games|share)/' |
  grep -vxF ./usr/lib/systemd/system/mind-nudge-server.service || true)
[ -z "$unexpected" ] || fail "files outside usr/games and usr/share: $unexpected"

# The server, when the build has one: its manual page, its systemd unit
# starting the packaged program, and the program itself.
server=$root/usr/games/mind-nudge-server
if [ -e "$build_dir/mind-nudge-server" ]; then
  [ -x "$server" ] || fail "usr/games/mind-nudge-server is missing or not executable"
  [ -s "$root/usr/share/man/man6/mind-nudge-server.6.gz" ] || fail "the server's manual page is missing"
  unit=$root/usr/lib/systemd/system/mind-nudge-server.service
  grep -qx 'ExecStart=/usr/games/mind-nudge-server --listen=127.0.0.1:8090 --behind-proxy' "$unit" ||
    fail "the unit does not start the packaged server on 127.0.0.1"
  [ "$("$server" --version)" = "mind-nudge-server $version" ] || fail "the unpacked server's version"
fi

if [ -x "$program" ]; then
  MIND_NUDGE_PACKAGED_PROGRAM=$program "$window_test" || fail "the unpacked program's title"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed; the package holds:"
  dpkg-deb -c "$package"
  exit 1
fi
echo "the package holds the game"
