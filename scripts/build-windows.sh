#!/usr/bin/env bash
# Cross-builds Lexdraft for Windows (x86-64) on Debian 12 and packs a zip:
#   1. installs the mingw-w64 compiler (posix threads), wine, Xvfb and googletest's source;
#   2. fetches the Debian source packages of ICU, qt6-base and pugixml (and qt6-svg, which the
#      mirror may not have: the build then goes without it);
#   3. builds ICU twice (native tools, then static for mingw), then Qt and pugixml for mingw;
#   4. builds lexdraft.exe and lexdraft-gui.exe (build-windows/), runs the tests under wine
#      when asked, and packs build-windows/lexdraft-windows-x86_64.zip.
# Everything fetched or built for the libraries lives in a cache folder outside the repository and
# is reused: each finished stage leaves a stamp there, so a stopped run goes on where it stopped.
#
#   LEXDRAFT_WINDOWS_CACHE=DIR  the cache (default ~/.cache/lexdraft-windows)
#   LEXDRAFT_WINDOWS_UNTIL=S    stop after stage S (packages, sources, icu-native, icu, icu-data, qt,
#                               pugixml, googletest, lexdraft)
#   LEXDRAFT_WINDOWS_ONLY=S     run only stage S (its inputs must be there), e.g. qt beside icu
#   LEXDRAFT_WINDOWS_TESTS=1    also run the tests under wine after the build: the core and
#                               command-line ones, and with the desktop program its Qt tests and the
#                               preview's (offscreen); LEXDRAFT_WINDOWS_TEST_LABELS: other ctest labels
#   LEXDRAFT_JOBS=N             parallel jobs (default 2; every build runs at the lowest priority)
set -euo pipefail
# Read whole before it runs (the braces): editing the file cannot upset a run under way.
{
cd "$(dirname "$0")/.."
repo=$(pwd)

cache="${LEXDRAFT_WINDOWS_CACHE:-$HOME/.cache/lexdraft-windows}"
jobs="${LEXDRAFT_JOBS:-2}"
until_stage="${LEXDRAFT_WINDOWS_UNTIL:-}"
only_stage="${LEXDRAFT_WINDOWS_ONLY:-}"
host=x86_64-w64-mingw32
prefix="$cache/mingw"  # the libraries built for Windows
mkdir -p "$cache/stamps" "$cache/src" "$cache/logs"

low() { nice -n 19 "$@"; }
# A stage is skipped when finished, or when another one was asked for alone.
done_stage() { [ -f "$cache/stamps/$1" ] || { [ -n "$only_stage" ] && [ "$only_stage" != "$1" ]; }; }
finish_stage() {
  touch "$cache/stamps/$1"
  echo "==== $1 done ($(($(date +%s) - stage_start)) s)"
  if [ "$until_stage" = "$1" ] || [ "$only_stage" = "$1" ]; then exit 0; fi
}
begin_stage() {
  stage_start=$(date +%s)
  echo "==== $1 (log: $cache/logs/$1.log)"
}
# Runs a stage's command with its output in the stage's log; the log's end is shown on failure.
logged() {
  local name=$1
  shift
  if ! "$@" >>"$cache/logs/$name.log" 2>&1; then
    tail -n 40 "$cache/logs/$name.log"
    echo "failed: $* (see $cache/logs/$name.log)" >&2
    exit 1
  fi
}

apt_get() {
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 "$@"
}

# ---- 1. packages (checked every run: a machine may have been handed over without them)
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 xvfb xauth googletest dpkg-dev zip cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libcli11-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  stage_start=$(date +%s)
  echo "==== packages: ${missing[*]}"
  apt_get update -q
  apt_get install -y -q "${missing[@]}"
  echo "==== packages done ($(($(date +%s) - stage_start)) s)"
fi
[ "$until_stage" = packages ] && exit 0

# ---- 2. the libraries' Debian sources, from the repository the machine already uses
if ! done_stage sources; then
  begin_stage sources
  if ! apt-get source --print-uris icu >/dev/null 2>&1; then
    src_list=/etc/apt/sources.list.d/lexdraft-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      # The deb entries again, as deb-src.
      awk 'BEGIN{RS=""; ORS="\n\n"} /Types:.*deb/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' \
        /etc/apt/sources.list.d/debian.sources >"$cache/deb-src.sources"
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$cache/deb-src.list"
      src_list=/etc/apt/sources.list.d/lexdraft-deb-src.list
    fi
    cp "$cache"/deb-src.* "$src_list" 2>/dev/null || sudo cp "$cache"/deb-src.* "$src_list"
    apt_get update -q
  fi
  (cd "$cache/src" && rm -rf ./* && logged sources apt-get source -q icu qt6-base pugixml)
  # Without qt6-svg the desktop program's preview writes no SVG (PDF and PNG only).
  (cd "$cache/src" && apt-get source -q qt6-svg >>"$cache/logs/sources.log" 2>&1) ||
    echo "qt6-svg's source is not to be had: the Windows preview will write no SVG"
  finish_stage sources
fi
icu_src=$(ls -d "$cache"/src/icu-*/ | head -n 1)
qt_src=$(ls -d "$cache"/src/qt6-base-*/ | head -n 1)
qtsvg_src=$(ls -d "$cache"/src/qt6-svg-*/ 2>/dev/null | head -n 1 || true)
pugixml_src=$(ls -d "$cache"/src/pugixml-*/ | head -n 1)

# ---- 3. ICU: its data tools must run here, so a native build first, then the static mingw one
# (its common library and data only: Lexdraft uses the converters and character properties)
if ! done_stage icu-native; then
  begin_stage icu-native
  # A stopped build goes on: configured once, then make picks up where it was.
  mkdir -p "$cache/icu-native"
  (cd "$cache/icu-native" &&
    { [ -f config.status ] || logged icu-native low "${icu_src}source/configure" \
      --disable-tests --disable-samples --disable-extras --disable-layoutex; } &&
    logged icu-native low make -j"$jobs")
  finish_stage icu-native
fi
if ! done_stage icu; then
  begin_stage icu
  # Building the libraries alone skips the top level, which makes the folders they go to.
  mkdir -p "$cache/icu-mingw/lib" "$cache/icu-mingw/bin" "$cache/icu-mingw/data/out/tmp"
  (cd "$cache/icu-mingw" &&
    { [ -f config.status ] || logged icu low "${icu_src}source/configure" --host=$host \
      --with-cross-build="$cache/icu-native" --prefix="$prefix" --enable-static --disable-shared \
      --disable-tests --disable-samples --disable-extras --disable-layoutex --disable-tools \
      --with-data-packaging=static CC=$host-gcc-posix CXX=$host-g++-posix CFLAGS=-O2 \
      CXXFLAGS="-O2 -std=c++17"; } &&
    logged icu low make -j"$jobs" -C stubdata &&
    logged icu low make -j"$jobs" -C common &&
    logged icu low make -j"$jobs" -C data &&
    mkdir -p "$prefix/bin" "$prefix/lib" &&
    logged icu make -C common install &&
    logged icu make -C data install &&
    logged icu make install-pkgconfig &&
    # The data archive goes to bin/ without the lib prefix of the others; the linker looks in lib/.
    cp lib/sicudt.a "$prefix/lib/libsicudt.a")
  finish_stage icu
fi
# ICU's data, trimmed to what Lexdraft reads: the converters and their aliases (character
# properties and case folding are built into the common library). 31 MB of data become 5 MB in
# each program.
if ! done_stage icu-data; then
  begin_stage icu-data
  icu_tool() { LD_LIBRARY_PATH="$cache/icu-native/lib" "$cache/icu-native/bin/$1" "${@:2}"; }
  full=$(ls "$cache"/icu-mingw/data/out/tmp/icudt*.dat | head -n 1)
  trimmed="$cache/icu-data"
  rm -rf "$trimmed" && mkdir -p "$trimmed"
  icu_tool icupkg -l "$full" | grep -v -E '\.cnv$|^cnvalias\.icu$' >"$trimmed/dropped.lst"
  logged icu-data icu_tool icupkg -r "$trimmed/dropped.lst" "$full" "$trimmed/$(basename "$full")"
  # The library looks the data up by its entry name: icudt72, without the l of little-endian.
  entry=$(basename "$full" .dat)
  logged icu-data icu_tool genccode -a gcc-mingw64 -e "${entry%l}" -d "$trimmed" \
    "$trimmed/$(basename "$full")"
  logged icu-data $host-gcc-posix -c -o "$trimmed/data.o" "$trimmed"/*.S
  rm -f "$prefix/lib/libsicudt.a"
  logged icu-data $host-ar rcs "$prefix/lib/libsicudt.a" "$trimmed/data.o"
  finish_stage icu-data
fi
# The static libraries are named libsicu*.a on Windows; pkg-config names them -licuuc -licudt.
if [ -f "$prefix/lib/libsicuuc.a" ]; then
  ln -sf libsicuuc.a "$prefix/lib/libicuuc.a" && ln -sf libsicudt.a "$prefix/lib/libicudt.a"
fi

# ---- 4. Qt for mingw: shared, release, trimmed to what the desktop program uses (Widgets, Gui, the
# Windows platform plugin, Test); Debian's Qt of the same version supplies the host tools.
if ! done_stage qt; then
  begin_stage qt
  # Debian's source leaves out the WinTab headers of tablet support: without tablets. The
  # configuration is made again whenever these settings change.
  qt_settings=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake"
    -DLEXDRAFT_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF)
  mkdir -p "$cache/qt-mingw"
  if [ ! -f "$cache/qt-mingw/build.ninja" ] ||
      [ "$(cat "$cache/qt-mingw/lexdraft-settings" 2>/dev/null)" != "${qt_settings[*]}" ]; then
    logged qt low cmake -S "$qt_src" -B "$cache/qt-mingw" -G Ninja "${qt_settings[@]}"
    echo "${qt_settings[*]}" >"$cache/qt-mingw/lexdraft-settings"
  fi
  logged qt low cmake --build "$cache/qt-mingw" -j"$jobs"
  logged qt cmake --install "$cache/qt-mingw"
  finish_stage qt
fi

# ---- 5. pugixml and GoogleTest for mingw (static)
cmake_windows=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake"
  -DLEXDRAFT_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF)
if ! done_stage pugixml; then
  begin_stage pugixml
  rm -rf "$cache/pugixml-mingw"
  logged pugixml low "${cmake_windows[@]}" -S "$pugixml_src" -B "$cache/pugixml-mingw" \
    -DPUGIXML_BUILD_TESTS=OFF
  logged pugixml low cmake --build "$cache/pugixml-mingw" -j"$jobs"
  logged pugixml cmake --install "$cache/pugixml-mingw"
  finish_stage pugixml
fi
if ! done_stage googletest; then
  begin_stage googletest
  rm -rf "$cache/googletest-mingw"
  logged googletest low "${cmake_windows[@]}" -S /usr/src/googletest -B "$cache/googletest-mingw" \
    -Dgtest_disable_pthreads=OFF
  logged googletest low cmake --build "$cache/googletest-mingw" -j"$jobs"
  logged googletest cmake --install "$cache/googletest-mingw"
  finish_stage googletest
fi

# ---- 6. Lexdraft itself; the desktop program when Qt is there
if [ -n "$only_stage" ] && [ "$only_stage" != lexdraft ]; then exit 0; fi
begin_stage lexdraft
# CLI11 (headers only) beside the other libraries: its package file finds its headers there.
mkdir -p "$prefix/share/cmake" "$prefix/include"
cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
cp -r /usr/include/CLI "$prefix/include/"
build_dir="${LEXDRAFT_WINDOWS_BUILD_DIR:-$repo/build-windows}"
gui=OFF
[ -f "$cache/stamps/qt" ] && gui=ON
export LEXDRAFT_WINDOWS_CACHE="$cache" LEXDRAFT_WINDOWS_PREFIX="$prefix"
logged lexdraft cmake -S "$repo" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DLEXDRAFT_BUILD_GUI=$gui -DLEXDRAFT_BUILD_TESTS=ON
logged lexdraft low cmake --build "$build_dir" -j"$jobs"
echo "==== lexdraft done ($(($(date +%s) - stage_start)) s), desktop program: $gui"

if [ "${LEXDRAFT_WINDOWS_TESTS:-0}" = 1 ]; then
  begin_stage tests
  # A wineserver kept running (started by cmake/wine-run.sh on first use) saves a second a test.
  labels="foundations|engines|commands|shell|cli"
  [ "$gui" = ON ] && labels="$labels|preview|gui"
  ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" \
    -L "${LEXDRAFT_WINDOWS_TEST_LABELS:-$labels}"
  # CI runs the Windows tests on machines where they have passed once (.ci/run).
  touch "$cache/stamps/windows-tests"
  echo "==== tests done ($(($(date +%s) - stage_start)) s)"
fi
[ "$until_stage" = lexdraft ] && exit 0

# ---- 7. The zip: the programs, the DLLs they load, the manual and a README
begin_stage zip
package="$build_dir/lexdraft-windows-x86_64"
rm -rf "$package" "$package.zip" && mkdir -p "$package"
cp "$build_dir/lexdraft.exe" "$package/"
runtime=$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/$host/lib/libwinpthread-1.dll \
  "$package/"
if [ "$gui" = ON ]; then
  cp "$build_dir/lexdraft-gui.exe" "$package/"
  for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$prefix/bin/$dll.dll" "$package/"; done
  mkdir -p "$package/platforms" "$package/styles"
  # The command line's preview draws on the minimal platform, with the system's fonts.
  cp "$prefix/plugins/platforms/qwindows.dll" "$prefix/plugins/platforms/qminimal.dll" \
    "$package/platforms/"
  cp "$prefix"/plugins/styles/*.dll "$package/styles/" 2>/dev/null || true
  [ -f "$build_dir/Lexdraft.pdf" ] && cp "$build_dir/Lexdraft.pdf" "$package/"
fi
# Without their symbols: a third of the size (libstdc++ alone 24 MB to 2 MB).
find "$package" -name '*.exe' -o -name '*.dll' | while read -r binary; do
  $host-strip --strip-unneeded "$binary"
done
cat >"$package/README.txt" <<TEXT
Lexdraft $(git -C "$repo" describe --always --dirty 2>/dev/null) for 64-bit Windows

lexdraft.exe      the command line: lexdraft.exe --help
lexdraft-gui.exe  the desktop program (when this package has it)
Lexdraft.pdf      the user's manual

Keep the DLLs and folders beside the programs. This build was made with mingw-w64 on Debian
and tested under wine only; see the project's README ("Windows").
TEXT
(cd "$build_dir" && rm -f "$(basename "$package").zip" && zip -qr "$(basename "$package").zip" "$(basename "$package")")
ls -l "$package.zip" "$package"/*.exe
echo "==== zip done ($(($(date +%s) - stage_start)) s)"
exit 0
}
