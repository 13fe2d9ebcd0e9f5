#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb) with a real window manager
# (openbox) managing it, as a user's desktop does: windows are mapped, placed and given
# the keyboard focus by the window manager. The display is the command's alone, so the
# window manager moves no other test's windows and no other test takes the focus.
#
#   tests/with-window-manager.sh COMMAND [ARGUMENTS...]
#
# Exits with the command's status.
set -euo pipefail

work=$(mktemp -d)
source "$(dirname "$0")/own-display.sh"
openbox=

finish() {
  [ -n "$openbox" ] && kill "$openbox" 2>/dev/null && wait "$openbox" 2>/dev/null || true
  stop_own_display
  rm -rf "$work"
}
trap finish EXIT

start_own_display

# openbox with its stock configuration (new windows get the focus, a click focuses),
# not the user's. It runs the start-up command once it manages the screen.
XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "touch $work/ready" \
    >"$work/openbox.log" 2>&1 &
openbox=$!
for _ in $(seq 200); do
  [ -e "$work/ready" ] && break
  if ! kill -0 "$openbox" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ ! -e "$work/ready" ]; then
  echo "with-window-manager: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

status=0
run_command "$@" || status=$?
exit "$status"
