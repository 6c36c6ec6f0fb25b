# ./dev test-windows [CTest options]: the Windows program, the library layers and their tests
# built as 32-bit Windows programs into build/windows/ (or $ZEMBRA_WINDOWS_BUILD), with the zip
# made for users, and run under Wine through CTest. Sourced by ./dev, which provides $root, the
# package lists, ensure_packages and build; further arguments go to CTest (e.g. -R LibrarySearch).
#
# Wine runs in a prefix of its own, build/wine-prefix/ (or $ZEMBRA_WINE_PREFIX), without a
# display: a console program needs none, and a message box then returns at once instead of
# waiting for a click. Its server is started and the prefix booted before CTest with the standard
# streams detached, since Wine's helper processes would otherwise inherit CTest's output pipes,
# making every test wait for them (and once hanging a run); it is stopped again on the way out.
# The tests of the window bring their own prefix and server instead (tests/win32/): the
# in-process ones a copy of this prefix with Wine's null display driver, the real-input ones
# (CTest label wine_e2e) a display too.

# Both can be moved, so that several builds can run side by side.
windows_folder=${ZEMBRA_WINDOWS_BUILD:-build/windows}
# zip and unzip for the package, which a test unpacks.
ensure_packages "${windows_build_packages[@]}" "${wine_packages[@]}" zip unzip

build "$windows_folder" -DZEMBRA_BUILD_APP=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"
# The zip handed to users, which a test unpacks and runs (wine_e2e_package).
(source "$root/tools/package-windows.sh" >/dev/null)

export WINEPREFIX=${ZEMBRA_WINE_PREFIX:-$root/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to install Wine's .NET and HTML engines into a new prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
# Fails harmlessly when a server of this prefix already runs.
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot -i </dev/null >/dev/null 2>&1

ctest --test-dir "$windows_folder" --output-on-failure -j "$(nproc)" "$@"
