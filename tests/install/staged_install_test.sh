#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR under /usr and checks what an installer's
# system would get: exactly the expected files, a desktop entry and metainfo that the desktop
# validators accept and that name an installed program and icon, icons of the sizes their
# folders promise, manual pages that render without warnings and cover every command and
# option of the programs, a copyright file and changelog as Debian wants them, and programs
# that answer --version and are hardened.
#   staged_install_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/install_checks.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
  finish
fi
usr=$root/usr
app_id=org.tandrel.Tandrel

check_file_list "$here/expected_files.txt" < <(cd "$root" && find . ! -type d | sed 's|^\./||')

check_desktop_entry() {
  local entry=$usr/share/applications/$app_id.desktop output key program icon
  # Hints (such as the two main categories Network and Utility) are advice, not faults.
  if ! output=$(desktop-file-validate "$entry" 2>&1) || grep -Eq 'error:|warning:' <<<"$output"
  then
    fail "desktop-file-validate: $output"
  fi
  for key in 'Name=Tandrel' 'Name[zh_CN]=搜索工具' 'Categories=Network;Utility;' \
    'Terminal=false'; do
    grep -qxF "$key" "$entry" || fail "desktop entry lacks $key"
  done
  for key in GenericName Comment 'Comment\[zh_CN\]'; do
    grep -q "^$key=." "$entry" || fail "desktop entry lacks $key"
  done
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$usr/bin/$program" ] || fail "Exec=$program is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "Icon=$icon has no scalable icon"
  [ -f "$usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon has no 48x48 icon"
}

check_metainfo() {
  local metainfo=$usr/share/metainfo/$app_id.metainfo.xml output
  if ! output=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate: $output"
  fi
  # The tree check ties the metainfo to its desktop entry and icon as a software centre does.
  if ! output=$(appstreamcli validate-tree --no-net "$root" 2>&1); then
    fail "appstreamcli validate-tree: $output"
  fi
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "metainfo has no release $version"
}

check_icons() {
  local png folder size actual alpha
  for png in "$usr"/share/icons/hicolor/*x*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    size=${folder%x*}
    actual=$(identify -format '%wx%h' "$png" 2>&1)
    [ "$actual" = "${size}x${size}" ] || fail "$folder icon is $actual"
    # A drawing that failed leaves a transparent square; the camera covers most of it.
    alpha=$(convert "$png" -alpha extract -format '%[fx:mean>0.4]' info: 2>&1)
    [ "$alpha" = 1 ] || fail "$folder icon is mostly transparent"
  done
  local svg=$usr/share/icons/hicolor/scalable/apps/tandrel.svg
  xmllint --noout "$svg" 2>/dev/null || fail "the SVG icon is not well-formed XML"
  grep -q 'viewBox="0 0 64 64"' "$svg" || fail "the SVG icon has no square viewBox"
}

# The page as a reader sees it, kept in the scratch folder for the later checks.
render_page() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null | col -b | sed 's/\xe2\x80\x90/-/g' \
    >"$scratch/$(basename "$1" .1.gz).txt"
}

check_man_pages() {
  local page name warnings text
  for page in "$usr"/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    # The check Debian's tools run: groff's and the man macros' warnings go to stderr.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $name: $warnings"
    render_page "$page"
    text=$scratch/$name.txt
    grep -q "^NAME" "$text" || fail "$name(1) renders without a NAME section"
    grep -q "Tandrel $version" "$text" || fail "$name(1) does not show $version"
  done
}

# Every subcommand and every long option that a program's --help lists appears in its page.
check_page_covers_help() {
  local program=$1 text help command option
  text=$(cat "$scratch/$program.txt")
  help=$("$usr/bin/$program" --help 2>&1)
  local commands
  commands=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")
  for command in $commands; do
    grep -qE "^ +$command( |$)" <<<"$text" || fail "$program(1) does not describe $command"
    help+=$'\n'$("$usr/bin/$program" "$command" --help 2>&1)
  done
  for option in $(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$program(1) does not mention $option"
  done
}

# The copyright file is in Debian's machine-readable format and carries the terms of LICENSE;
# the changelog's newest entry is this version, so a version change without an entry fails.
check_debian_docs() {
  local doc=$usr/share/doc/tandrel terms license changelog_version
  local format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
  [ "$(head -n 1 "$doc/copyright")" = "$format" ] || fail "copyright does not start with $format"
  grep -qx 'Files: \*' "$doc/copyright" || fail "copyright has no Files: * paragraph"
  # The stand-alone License paragraph, without its indentation and with " ." as empty lines.
  terms=$(awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { print }' "$doc/copyright" |
    sed 's/^ //; s/^\.$//')
  license=$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE")
  [ -n "$terms" ] && [ "$terms" = "$license" ] ||
    fail "the License: Expat paragraph of copyright differs from the terms in LICENSE"
  changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
  [ "$changelog_version" = "$version" ] ||
    fail "the newest changelog entry is \"$changelog_version\", not $version"
}

check_desktop_entry
check_metainfo
check_icons
check_man_pages
check_page_covers_help tandrel-cli
check_page_covers_help tandrel-camsim
check_debian_docs
check_versions "$usr/bin" "$version"
check_hardening "$usr/bin"
finish
