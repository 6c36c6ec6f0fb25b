# ./dev package-windows: the Windows program as a zip to hand to a user,
# build/windows/zembra_dll_example-windows.zip. Sourced by ./dev, which provides $root, the
# package lists, ensure_packages and build.
#
# The zip holds the program and zembra_replay.exe, the simulator's zembra.dll in simulator\, so
# that it is not taken for the vendor's library by mistake, and in traced\ a copy of the program
# beside the tracer's zembra.dll: started from there, the program is traced, and the tracer passes
# the calls on to the zembra.dll beside the plain program. A short README.txt with Windows line
# ends. All are stripped of their debugging symbols.

windows_folder=${ZEMBRA_WINDOWS_BUILD:-build/windows}
ensure_packages "${windows_build_packages[@]}" zip unzip

BUILD_TARGETS="zembra_dll_example zembra_replay zembra zembra_tracer" build "$windows_folder" \
    -DZEMBRA_BUILD_APP=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"

package_zip=$root/$windows_folder/zembra_dll_example-windows.zip
case "$windows_folder" in /*) package_zip=$windows_folder/zembra_dll_example-windows.zip ;; esac
package_bin=$(dirname "$package_zip")/bin
package_stage=$(mktemp -d)
trap 'rm -rf "$package_stage"' EXIT

mkdir -p "$package_stage/simulator" "$package_stage/traced"
i686-w64-mingw32-strip -o "$package_stage/zembra_dll_example.exe" \
    "$package_bin/zembra_dll_example.exe"
cp "$package_stage/zembra_dll_example.exe" "$package_stage/traced/zembra_dll_example.exe"
i686-w64-mingw32-strip -o "$package_stage/zembra_replay.exe" "$package_bin/zembra_replay.exe"
i686-w64-mingw32-strip -o "$package_stage/simulator/zembra.dll" "$package_bin/zembra.dll"
i686-w64-mingw32-strip -o "$package_stage/traced/zembra.dll" "$package_bin/traced/zembra.dll"
sed 's/$/\r/' "$root/win32/README.txt" >"$package_stage/README.txt"

rm -f "$package_zip"
(cd "$package_stage" &&
    zip -q -X -r "$package_zip" README.txt zembra_dll_example.exe zembra_replay.exe simulator traced)
echo "$package_zip"
unzip -l "$package_zip" | sed '1,3d;$d' | sed '$d'
echo "$(( ($(stat -c %s "$package_zip") + 1023) / 1024 )) KiB in the zip"
