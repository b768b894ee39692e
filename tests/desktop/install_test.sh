#!/usr/bin/env bash
# Installs a build into a fresh directory and checks what a desktop needs:
# the program, stripped of its symbols and debug information, a valid menu
# entry naming it and its icon, the icon at each size as a PNG of that size, a
# compressed manual page that formats without warnings, and the README with
# every page it links to, the program's and the fonts' licences and the
# changelog.
#
# Usage: install_test.sh BUILD_DIR HAS_PROGRAM SIZE...
# HAS_PROGRAM is 0 for builds without the window (no program to install).
set -euo pipefail

build_dir=$1
has_program=$2
shift 2
source "$(dirname "$0")/check_helpers.sh"
prefix=$scratch

# The value of KEY in the desktop entry FILE.
entry_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[Desktop Action/ s/^$2=//p" "$1"
}

# A key of the entry's action $2: the value of $3.
action_value() {
  sed -n "/^\[Desktop Action $2\]/,/^\[/ s/^$3=//p" "$1"
}

# Width and height of a PNG file from its IHDR chunk, or nothing when the
# file does not start as a PNG does.
png_size() {
  local head
  head=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  [ "${head:0:16}" = 89504e470d0a1a0a ] && [ "${head:24:8}" = 49484452 ] || return 0
  echo "$((16#${head:32:8})) $((16#${head:40:8}))"
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

program=$prefix/bin/mind-nudge
if [ "$has_program" = 1 ]; then
  if [ -f "$program" ] && [ -x "$program" ]; then
    sections=$(readelf -S -W "$program" | sed -n 's/^ *\[ *[0-9]*\] \([.a-z_]*\) .*/\1/p')
    for section in .symtab .debug_info .debug_line; do
      ! grep -qx -- "$section" <<<"$sections" || fail "the installed program still has $section"
    done
  else
    fail "$program is missing or not executable"
  fi
fi

entry=$prefix/share/applications/mind-nudge.desktop
if [ -f "$entry" ]; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the entry"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  [ "$(entry_value "$entry" Exec)" = "$(basename "$program")" ] ||
    fail "the entry's Exec is not the installed program"
  [ "$(entry_value "$entry" Icon)" = mind-nudge ] || fail "the entry's Icon is not mind-nudge"
  [ "$(action_value "$entry" session Exec)" = "$(basename "$program") --session=10" ] ||
    fail "the entry's session action does not declare a session of 10 games"
else
  fail "$entry is missing"
fi

for size in "$@"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/mind-nudge.png
  if [ ! -f "$icon" ]; then
    fail "$icon is missing"
  elif [ "$(png_size "$icon")" != "$size $size" ]; then
    fail "$icon is not a ${size}x${size} PNG (found: $(png_size "$icon"))"
  fi
done

page=$prefix/share/man/man6/mind-nudge.6.gz
if [ -f "$page" ]; then
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot format the page"
  [ -z "$warnings" ] || fail "man warns: $warnings"
else
  fail "$page is missing"
fi

docs=$prefix/share/doc/mind-nudge
if [ -s "$docs/README.md" ]; then
  # Every page and picture the README links to, and those the manual page names.
  mapfile -t linked < <(grep -o '](docs/[^)#]*' "$docs/README.md" | cut -c3- | sort -u)
  for doc in "${linked[@]}" docs/line-editor.md docs/drawing-language.md docs/record-format.md; do
    [ -s "$docs/$doc" ] || fail "$docs/$doc is missing or empty"
  done
else
  fail "$docs/README.md is missing or empty"
fi
grep -q "^Attribution-ShareAlike 4.0 International$" "$docs/copyright" 2>/dev/null ||
  fail "$docs/copyright does not hold the fonts' licence"
grep -q "^License: MIT, whose text follows.$" "$docs/copyright" 2>/dev/null ||
  fail "$docs/copyright does not hold the program's licence"
zcat "$docs/changelog.gz" 2>/dev/null | head -n 1 | grep -q "^mind-nudge (" ||
  fail "$docs/changelog.gz is missing or not a changelog"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed; installed files:"
  find "$prefix" -type f | sed "s|^$prefix/||" | sort
  exit 1
fi
echo "all installed files in their places"
