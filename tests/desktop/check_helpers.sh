# Sourced by the install and package checks: a scratch directory, removed at
# exit, and failures counted, so that one run names every fault it finds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
