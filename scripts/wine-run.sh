#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest, its output through a file: the
# programs Wine starts on the way (its desktop process, its services) outlive
# the program and would hold ctest's output pipe open until the test's
# time-out. The status is the program's.
set -u
out=$(mktemp "${TMPDIR:-/tmp}/tavrel-wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
exit "$status"
