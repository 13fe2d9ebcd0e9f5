#!/usr/bin/env bash
# Starts the Windows standalone program under Wine, in a Wine prefix of its own, with a
# data folder that holds only today's update check; closes its window with
# WM_DELETE_WINDOW, and expects it to exit with 0, having written the factory bank into
# the data folder in the prefix's roaming application-data folder, and its own settings.
# Usage: smoke-wine.sh STANDALONE.exe CLOSE_WINDOW_HELPER WINE_PREFIX
set -uo pipefail
source "$(dirname "$0")/close-window.sh"

standalone=$1
close_window=$2
export WINEPREFIX=$3
wine="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine.sh"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run (tools/windows.sh does)"
    exit 77
fi

# The roaming application-data folder as Wine names it, and where that is on this machine
# (the first call also makes the prefix).
appdata=$("$wine" cmd /c 'echo %APPDATA%' | tr -d '\r')
roaming=$("$wine" winepath -u "$appdata" | tr -d '\r')
roaming=${roaming%/}
if [ -z "$appdata" ] || [ ! -d "$roaming" ]; then
    echo "Wine names no roaming application-data folder (\"$appdata\")"
    exit 1
fi
data="$roaming/PalisanderAcoustic/Lorvane-Q"

# The prefix is this test's own: start from no files of the program's.
rm -rf "$roaming/PalisanderAcoustic" "$roaming/Lorvane-Q"
mkdir -p "$data"
# An update check recorded for today ("7 Mar 2025", no line end): the program asks no server.
LC_ALL=C date +'%-d %b %Y' | tr -d '\n' > "$data/tmp.bin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The helper prepares the display, then waits for the window and closes it.
run_until_window_closed "$close_window" "$work" 180 60 "$wine" "$standalone" || exit 1

bank="$data/LorvaneQ_DefaultBank.QZRBank"
if [ "$(stat -c %s "$bank" 2>/dev/null)" != 857088 ]; then
    echo "the first start left no factory bank of 857,088 bytes in $data"
    ls -la "$data"
    exit 1
fi

# A clean quit stores the client's own settings (audio set-up, window position, state).
if [ -z "$(find "$roaming" -name 'Lorvane-Q.settings' -print -quit)" ]; then
    echo "the standalone program left no Lorvane-Q.settings in $appdata"
    exit 1
fi
echo "the standalone program opened its window under Wine, wrote the factory bank into $appdata and exited cleanly"
