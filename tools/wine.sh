#!/usr/bin/env bash
# Runs a Windows program under Wine in the Windows build's own Wine prefix (made on first
# use): the cross build runs its build-time tools and its tests through this.
#
#   tools/wine.sh PROGRAM.exe [ARGUMENTS...]
#
# WINEPREFIX chooses another prefix (default: build-windows/wine beside this script's
# folder). Wine's own diagnostics stay quiet unless WINEDEBUG says otherwise.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono and no Gecko: nothing here needs .NET or a web view, and Wine would ask for them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # One initialisation at a time, however many programs start at once.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    flock -u 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine.sh: could not make the Wine prefix $WINEPREFIX" >&2
        exit 1
    fi
fi

exec wine "$@"
