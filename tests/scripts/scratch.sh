# Sourced by the script tests: a scratch directory $work, removed at exit
# unless KEEP is set, and fail, which counts what went wrong; a test ends
# with [ "$failures" = 0 ].
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
