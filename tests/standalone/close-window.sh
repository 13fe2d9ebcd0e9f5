# Sourced by the standalone checks. run_until_window_closed HELPER WORK_DIR HELPER_SECONDS
# EXIT_SECONDS COMMAND...: starts the window-closing helper and waits until it has
# prepared the display, starts COMMAND (the standalone program), lets the helper close its
# window the way a window manager does, and expects the program to exit with 0 within
# EXIT_SECONDS of that. Says why and returns 1 when it does not.
run_until_window_closed() {
    local close_window=$1 work=$2 helper_seconds=$3 exit_seconds=$4
    shift 4

    "$close_window" "Lorvane-Q" "$helper_seconds" "$work/.ready" &
    local helper=$!
    for _ in $(seq 100); do
        [ -e "$work/.ready" ] && break
        sleep 0.1
    done

    "$@" &
    local pid=$!

    if ! wait "$helper"; then
        kill -9 "$pid" 2>/dev/null
        return 1
    fi

    for _ in $(seq $((exit_seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the standalone program did not exit within $exit_seconds s of its window being closed"
        kill -9 "$pid"
        return 1
    fi

    local status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "the standalone program exited with status $status"
        return 1
    fi
}
