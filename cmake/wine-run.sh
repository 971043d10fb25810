#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine: the mingw runtime and the Windows
# libraries of the build cache on its DLL path, a wine prefix of the cache's own, and one
# wineserver kept running (-p) so that each program starts in a fraction of a second.
set -euo pipefail
cache="${LEXDRAFT_WINDOWS_CACHE:-$HOME/.cache/lexdraft-windows}"
export WINEPREFIX="${WINEPREFIX:-$cache/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$runtime;/usr/x86_64-w64-mingw32/lib;${LEXDRAFT_WINDOWS_PREFIX:-$cache/mingw}/bin"
mkdir -p "$WINEPREFIX"
if ! pgrep -u "$(id -u)" -f "wineserver64 -p" >/dev/null; then
  setsid wineserver -p >/dev/null 2>&1 </dev/null || true
  # Wine's services start with the first program and keep its standard output open, which would
  # hold up whoever reads it (ctest): they start here, writing nowhere.
  setsid wine wineboot -u >/dev/null 2>&1 </dev/null || true
fi
exec wine "$@"
