# ./dev package-windows: the Windows program as a zip to hand to a user,
# build/windows/zembra_dll_example-windows.zip. Sourced by ./dev, which provides $root, the
# package lists, ensure_packages and build.
#
# The zip holds the program and zembra_replay.exe, the simulator's and the tracer's zembra.dll
# each in a folder of its own (simulator\, trace\), so that neither is taken for the vendor's
# library by mistake, and a short README.txt with Windows line ends. All are stripped of their
# debugging symbols.

windows_folder=${ZEMBRA_WINDOWS_BUILD:-build/windows}
ensure_packages "${windows_build_packages[@]}" zip unzip

BUILD_TARGETS="zembra_dll_example zembra_replay zembra zembra_tracer" build "$windows_folder" \
    -DZEMBRA_BUILD_APP=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"

package_zip=$root/$windows_folder/zembra_dll_example-windows.zip
case "$windows_folder" in /*) package_zip=$windows_folder/zembra_dll_example-windows.zip ;; esac
package_bin=$(dirname "$package_zip")/bin
package_stage=$(mktemp -d)
trap 'rm -rf "$package_stage"' EXIT

mkdir -p "$package_stage/simulator" "$package_stage/trace"
i686-w64-mingw32-strip -o "$package_stage/zembra_dll_example.exe" \
    "$package_bin/zembra_dll_example.exe"
i686-w64-mingw32-strip -o "$package_stage/zembra_replay.exe" "$package_bin/zembra_replay.exe"
i686-w64-mingw32-strip -o "$package_stage/simulator/zembra.dll" "$package_bin/zembra.dll"
i686-w64-mingw32-strip -o "$package_stage/trace/zembra.dll" "$package_bin/trace/zembra.dll"
sed 's/$/\r/' "$root/win32/README.txt" >"$package_stage/README.txt"

rm -f "$package_zip"
(cd "$package_stage" &&
    zip -q -X -r "$package_zip" README.txt zembra_dll_example.exe zembra_replay.exe simulator trace)
echo "$package_zip"
unzip -l "$package_zip" | sed '1,3d;$d' | sed '$d'
echo "$(( ($(stat -c %s "$package_zip") + 1023) / 1024 )) KiB in the zip"
