# ./dev screenshot-windows: the picture of the Windows window in docs/window-windows.png. Sourced
# by ./dev, which provides $root, the package lists, ensure_packages and build.
#
# Builds the Windows program (into build/windows/, or $ZEMBRA_WINDOWS_BUILD) and starts it under
# Wine on the simulated library at its default settings, in an X server of its own at 120 dpi,
# where the window has its design size, with the display, prefix and server the Wine tests use
# (desk/wine_desk.py).
# Clicks QOpenZembra, QCheckSupplyVoltage, AGet and AGetProgList so that both readouts hold values,
# and saves the window, with the frame Wine draws for it, as it is on the screen.

# shellcheck shell=bash disable=SC2154 # root and the package lists come from ./dev

ensure_packages "${windows_build_packages[@]}" "${wine_packages[@]}" python3-pil

screenshot_folder=${ZEMBRA_WINDOWS_BUILD:-build/windows}
BUILD_TARGETS="zembra_dll_example zembra control_reader" build "$screenshot_folder" \
    -DZEMBRA_BUILD_APP=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"
screenshot_folder=$(cd "$screenshot_folder" && pwd)

/usr/bin/python3 "$root/tools/screenshot_windows.py" "$root" "$screenshot_folder" \
    "$root/docs/window-windows.png"
