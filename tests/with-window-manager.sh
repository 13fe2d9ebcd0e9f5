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
xvfb=
openbox=

finish() {
  [ -n "$openbox" ] && kill "$openbox" 2>/dev/null && wait "$openbox" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display number and writes it once it accepts connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! read -r -t 20 number <"$work/display"; then
  echo "with-window-manager: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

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

# A timeout that ends this script ends the command too, and takes the display down.
"$@" &
command=$!
trap 'kill "$command" 2>/dev/null; exit 143' TERM INT
status=0
wait "$command" || status=$?
exit "$status"
