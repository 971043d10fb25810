#!/usr/bin/env bash
# The Windows desktop program's main window under wine, for the README: starts the packed
# lexdraft-gui.exe (scripts/build-windows.sh makes it) under Xvfb with a small window manager, with
# the sample drawing in the home folder it starts in, and saves
# docs/screenshots/windows-main-window.png.
#   scripts/windows-screenshot.sh [PACKAGE_FOLDER]   (default build-windows/lexdraft-windows-x86_64)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
package=$(realpath "${1:-build-windows/lexdraft-windows-x86_64}")
[ -f "$package/lexdraft-gui.exe" ] || { echo "no $package/lexdraft-gui.exe: run scripts/build-windows.sh" >&2; exit 1; }

needed=(xvfb xauth openbox xdotool imagemagick wine wine64)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 install -y -q "${missing[@]}"
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Its own wine prefix.
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program="$scratch/Lexdraft"
cp -r "$package" "$program"

exec 3<>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$scratch/display")"
openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
wineboot -u >/dev/null 2>&1 || true
# The program starts in the home folder: the sample drawing goes there.
home=$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
cp samples/plan.dxf "$(winepath -u "$home")/plan.dxf"

(cd "$scratch" && wine "$program/lexdraft-gui.exe" >"$scratch/gui.log" 2>&1) &
pids+=($!)
main=$(timeout 120 xdotool search --sync --onlyvisible --name 'Lexdraft - Translate CAD drawings' | head -n1)
xdotool windowactivate --sync "$main" || true
sleep 3
mkdir -p "$repo/docs/screenshots"
import -frame -window "$main" "$repo/docs/screenshots/windows-main-window.png"
echo "Wrote docs/screenshots/windows-main-window.png"
xdotool key --window "$main" alt+F4 || true
sleep 1
wineserver -k || true
