#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack into a temporary folder and checks
# it with dpkg-deb: its file name, its control fields (library dependencies found by
# dpkg-shlibdeps included), the files it carries with their owners and modes, and that the
# stripped programs it carries still run and are hardened; and with lintian, Debian's own
# checker of packages.
#   deb_package_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/install_checks.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1
then
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB failed"
  finish
fi
arch=$(dpkg --print-architecture)
deb=$scratch/out/tandrel_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  fail "no tandrel_${version}_${arch}.deb; cpack made: $(ls "$scratch/out")"
  finish
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tandrel ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\""
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = net ] || fail "Section is \"$(field Section)\""
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "Description has no long text: $description"
# Dependencies are read from the programs, so the C library, Qt Widgets and jsoncpp appear
# with the versions this build needs.
depends=$(field Depends)
for library in 'libc6' 'libqt6widgets6' 'libjsoncpp[0-9]+'; do
  grep -qE "(^|, )$library \(>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done

listing=$(dpkg-deb -c "$deb")
check_file_list "$here/expected_files.txt" \
  < <(awk '$6 !~ /\/$/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing")
awk '$2 != "root/root" { print "FAIL owner " $2 " of " $6 }' <<<"$listing" | grep . >&2 &&
  fail "files not owned by root"
for program in tandrel tandrel-cli tandrel-camsim; do
  grep -qE "^-rwxr-xr-x .* \./usr/bin/$program$" <<<"$listing" ||
    fail "usr/bin/$program is not mode 0755"
done

# Any error or warning fails, and so does an info or pedantic tag not named here.
allowed_tags=(
  # CPack strips with plain `strip`, which keeps the compiler's version string (.comment);
  # dh_strip would also remove it. It costs a few hundred bytes and nothing else.
  binary-has-unneeded-section
)
if ! lintian_output=$(lintian --fail-on none --display-info --pedantic --tag-display-limit 0 \
  "$deb" 2>"$scratch/lintian.err"); then
  fail "lintian could not check the package: $(cat "$scratch/lintian.err")"
fi
while IFS= read -r line; do
  [[ "$line" =~ ^([EWIPX]):\ tandrel[^:]*:\ ([a-z0-9+.-]+) ]] || continue
  severity=${BASH_REMATCH[1]} tag=${BASH_REMATCH[2]}
  if [[ "$severity" =~ [EW] ]] || ! printf '%s\n' "${allowed_tags[@]}" | grep -qxF "$tag"; then
    fail "lintian: $line"
  fi
done <<<"$lintian_output"

dpkg-deb -x "$deb" "$scratch/root"
for program in tandrel tandrel-cli tandrel-camsim; do
  file "$scratch/root/usr/bin/$program" | grep -q 'not stripped' && fail "$program is not stripped"
done
check_versions "$scratch/root/usr/bin" "$version"
check_hardening "$scratch/root/usr/bin"
finish
