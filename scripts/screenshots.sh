#!/usr/bin/env bash
# Takes the pictures of the desktop program for the README and the manual: starts lexdraft-gui
# under Xvfb (with a small window manager, so windows have their title bars) on a folder of sample
# drawings, extracts them as a user would, and saves PNG screenshots of the main window (at the
# size it starts with and made larger), the status window after the extraction, the Options dialog
# and the About box in docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

LEXDRAFT_EXTRA_PACKAGES="xvfb xauth openbox xdotool imagemagick fonts-dejavu-extra ${LEXDRAFT_EXTRA_PACKAGES:-}" \
  scripts/setup.sh
build_dir="${LEXDRAFT_BUILD_DIR:-build}"
out_dir="docs/screenshots"
mkdir -p "$out_dir"

# A fixed place, so that the pictures show the same paths every time.
scratch="/tmp/lexdraft-screenshots"
rm -rf "$scratch"
mkdir -p "$scratch"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# The program in a folder of its own, with its manual and a settings file that opens both
# browsers on the sample drawings.
program="$scratch/program"
drawings="$scratch/home/Jobs/harbour-plans"
mkdir -p "$program" "$drawings"
cp "$build_dir/lexdraft-gui" "$build_dir/Lexdraft.pdf" "$program/"
cp samples/plan.dxf "$drawings/plan.dxf"
corpus="../shared/corpus"
if [ -d "$corpus" ]; then
  cp "$corpus/librecad/A4_2_text.dxf" "$drawings/title-block.dxf"
  cp "$corpus/bjnortier-dxf/supported_entities.dxf" "$drawings/entities.dxf"
  cp "$corpus/dxf-parser/mleader.dxf" "$drawings/leaders.dxf"
fi
chmod u+w "$drawings"/*
printf '%s\r\n%s\r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n' "$drawings" "$drawings" >"$program/last.txt"

# A display of our own, and the window manager on it.
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$scratch/display")"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Openbox draws minimize and maximize buttons even on windows that allow neither; the title bars
# show the icon, the caption and the close box only.
sed 's|<titleLayout>[A-Z]*</titleLayout>|<titleLayout>NLC</titleLayout>|' /etc/xdg/openbox/rc.xml \
  >"$scratch/openbox.xml"
openbox --config-file "$scratch/openbox.xml" >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

"$program/lexdraft-gui" >"$scratch/gui.log" 2>&1 &
pids+=($!)

window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n1; }
shoot() {  # window id, file name: the window with its title bar
  sleep 0.7
  import -frame -window "$1" "$out_dir/$2"
  echo "Wrote $out_dir/$2"
}
keys() { for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.2; done; }

main="$(window 'Lexdraft - Translate CAD drawings')"
xdotool windowactivate --sync "$main"

# Select the first two drawings: click the first entry of the left file list, then Shift+Down.
# The client area under the menu bar is 609 pixels high; the list starts 216 pixels down.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_height=$((HEIGHT - 609))
xdotool mousemove --window "$main" 60 $((menu_height + 216 + 10)) click 1
sleep 0.3
keys shift+Down

# File > Extract Text From DXF, then the status window as it is left at the end.
keys alt+f e
status="$(window 'Status window')"
shoot "$status" status-window.png
keys Return  # Close Window
sleep 0.5

xdotool windowactivate --sync "$main"
shoot "$main" main-window.png

keys alt+s o
options="$(window '^Options$')"
shoot "$options" options.png
keys Escape

xdotool windowactivate --sync "$main"
keys alt+h a
about="$(window 'About Lexdraft')"
shoot "$about" about.png
keys Return

# The main window made larger: the lists and trees grow, the buttons keep their size and place.
xdotool windowactivate --sync "$main"
xdotool windowsize --sync "$main" 1180 860
xdotool windowmove --sync "$main" 40 40
shoot "$main" main-window-large.png

xdotool windowactivate --sync "$main"
keys alt+f x
sleep 0.5
