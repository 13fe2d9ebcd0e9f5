#!/usr/bin/env bash
# Starts the standalone program with a fresh home folder and no audio device, closes its
# window with WM_DELETE_WINDOW, and expects it to save its settings and exit with 0.
# Usage: smoke.sh STANDALONE CLOSE_WINDOW_HELPER
set -uo pipefail
source "$(dirname "$0")/close-window.sh"

standalone=$1
close_window=$2

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run (tools/test.sh does)"
    exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# An update check recorded for today ("7 Mar 2025", no line end): the program asks no server.
data="$home/.config/PalisanderAcoustic/Lorvane-Q"
mkdir -p "$data"
LC_ALL=C date +'%-d %b %Y' | tr -d '\n' > "$data/tmp.bin"

# The helper prepares the display, then waits for the window and closes it.
run_until_window_closed "$close_window" "$home" 60 30 \
    env -u XDG_CONFIG_HOME HOME="$home" "$standalone" || exit 1

# A clean quit stores the client's own settings (audio set-up, window position, state).
if [ -z "$(find "$home" -name 'Lorvane-Q.settings' -print -quit)" ]; then
    echo "the standalone program left no Lorvane-Q.settings in its home folder"
    exit 1
fi
echo "the standalone program opened its window and exited cleanly"
