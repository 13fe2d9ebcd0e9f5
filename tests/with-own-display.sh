#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own (Xvfb), so that tests with
# windows need not take turns on one display for its keyboard focus and can run side by
# side. CTest starts the user interface and test host programs through it, and their
# tests with windows ask for a display of their own with LORVANEQ_OWN_DISPLAY=1. They
# get one only when the caller runs its tests on a display at all (DISPLAY is set, as
# tools/test.sh does); otherwise, and for everything else, the command runs as it is.
#
#   tests/with-own-display.sh COMMAND [ARGUMENTS...]
#
# Exits with the command's status.
set -euo pipefail

if [ -z "${LORVANEQ_OWN_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
  exec "$@"
fi

work=$(mktemp -d)
source "$(dirname "$0")/own-display.sh"
trap 'stop_own_display; rm -rf "$work"' EXIT

start_own_display
status=0
run_command "$@" || status=$?
exit "$status"
