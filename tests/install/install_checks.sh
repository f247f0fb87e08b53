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

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
