# Checks shared by the install tests; sourced, not run. Every check reports what differs and
# counts a failure, so one run shows every problem.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The file paths read from standard input (relative to the root) must be exactly the expected
# list.
check_file_list() {
  local expected=$1 actual diff_output
  actual=$(LC_ALL=C sort)
  if ! diff_output=$(diff <(LC_ALL=C sort "$expected") <(echo "$actual")); then
    fail "installed files differ from $(basename "$expected") (< expected, > installed):"
    echo "$diff_output" >&2
  fi
}

# Each program in BINDIR answers --version with its name and VERSION, without a display and
# without touching the network.
check_versions() {
  local bindir=$1 version=$2 program output
  for program in tandrel tandrel-cli tandrel-camsim; do
    if ! output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
      timeout 20 "$bindir/$program" --version 2>&1); then
      fail "$program --version failed: $output"
    elif [ "$output" != "$program $version" ]; then
      fail "$program --version printed \"$output\", expected \"$program $version\""
    fi
  done
}

# hardening-check on each program in BINDIR: every feature it reports must read "yes".
# Exceptions, each for a reason the build cannot change:
# - Control flow integrity: the linker marks a program (IBT, SHSTK) only when every object in
#   it is marked, and the C library's start-up files (Scrt1.o, crti.o) of Debian 12 are not,
#   nor are they on other architectures than x86; so the line may read "no" only where those
#   files lack the marks.
# - Stack clash protection: the probe loop it looks for exists only in functions whose frame
#   spans more than a guard page; a program without such a frame reads "unknown".
# A build configured with TANDREL_HARDENING off (TANDREL_HARDENED=0) skips the check.
check_hardening() {
  local bindir=$1 program output line feature
  if [ "${TANDREL_HARDENED:-1}" = 0 ]; then
    echo "hardening-check skipped: the build has TANDREL_HARDENING off"
    return
  fi
  local allowed='^ Stack clash protection: unknown, no -fstack-clash-protection instructions found$'
  readelf -n "$(cc -print-file-name=Scrt1.o)" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' ||
    allowed+='|^ Control flow integrity: no, not found!$'
  for program in tandrel tandrel-cli tandrel-camsim; do
    output=$(hardening-check "$bindir/$program" 2>&1)
    while IFS= read -r line; do
      [ "$line" = "$bindir/$program:" ] && continue
      feature=${line%%:*}
      [[ "$line" =~ ^\ [A-Za-z\ -]+:\ yes ]] && continue
      grep -Eq "$allowed" <<<"$line" && continue
      fail "hardening-check $program:${feature}: ${line#*: }"
    done <<<"$output"
    grep -q 'Position Independent Executable: yes' <<<"$output" ||
      fail "hardening-check $program printed no PIE line: $output"
  done
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
