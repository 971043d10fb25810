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
# Qt's offscreen platform on Windows reads its fonts from one folder: this machine's, as links.
if [ -z "${QT_QPA_FONTDIR:-}" ]; then
  fonts="$cache/fonts"
  if [ ! -d "$fonts" ]; then
    mkdir -p "$fonts.$$" && ln -sf /usr/share/fonts/truetype/*/*.tt[fc] "$fonts.$$/" &&
      mv -T "$fonts.$$" "$fonts" 2>/dev/null || rm -rf "$fonts.$$"
  fi
  export QT_QPA_FONTDIR="Z:$fonts"
fi
# Without a console Qt sends its messages, and Qt Test its results, to the debugger: to stderr.
export QT_FORCE_STDERR_LOGGING="${QT_FORCE_STDERR_LOGGING:-1}"
# Wine keeps the QT_ variables of this side from Windows programs, and passes them as WINEQT_...
for name in ${!QT_@}; do export "WINE$name=${!name}"; done
mkdir -p "$WINEPREFIX"
# The prefix's own server (wineserver -p ends at once when one runs for this prefix already).
# Wine's services start with the first program and keep its standard output open, which would
# hold up whoever reads it (ctest): they start here, writing nowhere, while the programs started
# beside this one wait.
exec 9>"${WINEPREFIX%/}.lock"
flock 9
if setsid wineserver -p >/dev/null 2>&1 </dev/null; then
  setsid --wait wine wineboot -u >/dev/null 2>&1 </dev/null || true
fi
flock -u 9
exec 9>&-
exec wine "$@"
