# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-thread compiler: the win32 one
# has no std::thread). The libraries built for Windows (ICU, Qt, pugixml, GoogleTest) are looked
# for only in the prefix scripts/build-windows.sh fills, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{LEXDRAFT_WINDOWS_PREFIX})
  set(LEXDRAFT_WINDOWS_PREFIX "$ENV{LEXDRAFT_WINDOWS_PREFIX}")
elseif(DEFINED ENV{LEXDRAFT_WINDOWS_CACHE})
  set(LEXDRAFT_WINDOWS_PREFIX "$ENV{LEXDRAFT_WINDOWS_CACHE}/mingw")
else()
  set(LEXDRAFT_WINDOWS_PREFIX "$ENV{HOME}/.cache/lexdraft-windows/mingw")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${LEXDRAFT_WINDOWS_PREFIX}")
set(CMAKE_PREFIX_PATH "${LEXDRAFT_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# CLI11 is headers only: scripts/build-windows.sh copies the build machine's into the prefix, so
# that no include folder of the build machine's own comes into the Windows build.
set(CLI11_DIR "${LEXDRAFT_WINDOWS_PREFIX}/share/cmake/CLI11" CACHE PATH "")

# pkg-config answers with the Windows ICU's flags.
set(ENV{PKG_CONFIG_LIBDIR} "${LEXDRAFT_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's own tools (moc, uic, rcc) run here: Debian's.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Test programs run under wine, and are asked for their tests when ctest starts, not at build time.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
