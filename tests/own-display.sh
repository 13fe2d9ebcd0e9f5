# Sourced by the scripts that give a test a virtual X display of its own (Xvfb):
# start_own_display picks a free display number, waits until the server accepts
# connections and exports DISPLAY; stop_own_display takes the server down. Both use the
# caller's temporary folder $work.

xvfb=

start_own_display() {
  # Xvfb writes the number it chose once it accepts connections.
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  local number
  if ! read -r -t 20 number <"$work/display"; then
    echo "$(basename "$0"): Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

stop_own_display() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  fi
}

# Runs the command in the background and waits for it; a timeout or interrupt that ends
# the calling script ends the command too (the caller's EXIT trap then takes the display
# down). Returns the command's status.
run_command() {
  "$@" &
  local command=$!
  trap 'kill "$command" 2>/dev/null; exit 143' TERM INT
  local status=0
  wait "$command" || status=$?
  return "$status"
}
