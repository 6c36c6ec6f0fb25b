# ./dev screenshot: the picture of the window in docs/window.png. Sourced by ./dev, which provides
# $root, the package lists, ensure_packages and build.
#
# Starts the program on the simulated library, at its default settings, on a desktop of its own:
# an X server with a window manager (openbox, at its defaults) and the desktop's resolution set
# to 120 dpi as desktops set it (Xft.dpi), where the window has its design size. Clicks
# QOpenZembra, QCheckSupplyVoltage, AGet and AGetProgList so that both readouts hold values, and
# saves the window with its frame as it is on the screen.

screenshot_packages=(xvfb xdotool openbox x11-utils x11-xserver-utils python3-pil)
ensure_packages "${screenshot_packages[@]}"

BUILD_TARGETS="zembra_dll_example zembra control_table_json" build build
screenshot_program=$root/build/bin/zembra_dll_example
screenshot_output=$root/docs/window.png
# The control table the build writes: the window's caption and the buttons' places.
screenshot_table=$root/build/tests/control_table.json

screenshot_fail() {
    echo "dev screenshot: $*" >&2
    exit 1
}

[ -x "$screenshot_program" ] ||
    screenshot_fail "no $screenshot_program: was build/ configured with ZEMBRA_BUILD_APP=OFF?"
[ -r "$screenshot_table" ] || screenshot_fail "no $screenshot_table"

# A fact of the control table: "caption", or the place on the client area (left, top, width,
# height) of the button that calls the given entry point.
screenshot_fact() {
    /usr/bin/python3 "$root/tools/control_table_fact.py" "$screenshot_table" "$1"
}
screenshot_caption=$(screenshot_fact caption) || screenshot_fail "can't read $screenshot_table"

screenshot_work=$(mktemp -d)
screenshot_xvfb=
screenshot_app=
screenshot_wm=
screenshot_cleanup() {
    local pid
    for pid in $screenshot_app $screenshot_wm $screenshot_xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$screenshot_work"
}
trap screenshot_cleanup EXIT
mkdir -m 700 "$screenshot_work/runtime"

# Polls a command (up to 10 s) until it succeeds.
screenshot_wait() {
    local _
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# An X server of our own, on the first free display.
exec {screenshot_display_pipe}< <(exec "$root/desk/xvfb_display.sh" \
                                       -screen 0 1280x1024x24 2>"$screenshot_work/xvfb.log")
screenshot_xvfb=$!
read -r -t 10 -u "$screenshot_display_pipe" screenshot_display ||
    { cat "$screenshot_work/xvfb.log" >&2; screenshot_fail "Xvfb didn't start"; }
exec {screenshot_display_pipe}<&-

screenshot_x=(env DISPLAY="$screenshot_display")
"${screenshot_x[@]}" xrdb -nocpp -load - <<<"Xft.dpi: 120" ||
    screenshot_fail "can't set the desktop's resolution"
# The window manager, with its default settings and none of the caller's.
mkdir "$screenshot_work/config"
"${screenshot_x[@]}" XDG_CONFIG_HOME="$screenshot_work/config" openbox --sm-disable \
    >/dev/null 2>"$screenshot_work/openbox.log" &
screenshot_wm=$!
screenshot_managing() {
    "${screenshot_x[@]}" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
screenshot_wait screenshot_managing ||
    { cat "$screenshot_work/openbox.log" >&2; screenshot_fail "openbox didn't take the screen"; }

screenshot_trace=$screenshot_work/trace.txt
: >"$screenshot_trace"
# The program at its defaults: none of the caller's settings of the simulator, tracer or Qt.
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u LD_LIBRARY_PATH \
    $(env | sed -n 's/^\(\(ZEMBRA\|QT\)_[A-Z_]*\)=.*/-u \1/p') \
    DISPLAY="$screenshot_display" XDG_RUNTIME_DIR="$screenshot_work/runtime" \
    ZEMBRA_SIM_TRACE="$screenshot_trace" \
    "$screenshot_program" 2>"$screenshot_work/program.log" &
screenshot_app=$!

screenshot_window_shown() {
    kill -0 "$screenshot_app" 2>/dev/null ||
        { cat "$screenshot_work/program.log" >&2; screenshot_fail "the program exited"; }
    screenshot_window=$("${screenshot_x[@]}" xdotool search --onlyvisible --name \
        "^$screenshot_caption\$" 2>/dev/null | head -n 1)
    [ -n "$screenshot_window" ]
}
screenshot_wait screenshot_window_shown || screenshot_fail "no window appeared"

# The client area's place on the screen (X, Y, WIDTH, HEIGHT), and the frame around it.
screenshot_framed() {
    "${screenshot_x[@]}" xprop -id "$screenshot_window" _NET_FRAME_EXTENTS 2>/dev/null |
        grep -q '= [0-9]'
}
screenshot_wait screenshot_framed || screenshot_fail "the window manager gave the window no frame"
read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM < <("${screenshot_x[@]}" xprop \
    -id "$screenshot_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
# xwininfo, not xdotool, whose place of a window in a frame is off by the frame.
eval "$("${screenshot_x[@]}" xwininfo -id "$screenshot_window" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\)$/X=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\)$/Y=\1/p' \
    -e 's/^ *Width: *\([0-9]*\)$/WIDTH=\1/p' -e 's/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
[ "${WIDTH:-0}" -gt 0 ] && [ "${HEIGHT:-0}" -gt 0 ] || screenshot_fail "the window has no size"

# Clicks the middle of the button that calls the entry point. At 120 dpi the table's places
# on the client area hold unscaled.
screenshot_click() {
    local left top width height
    read -r left top width height < <(screenshot_fact "$1") ||
        screenshot_fail "no button for $1 in $screenshot_table"
    "${screenshot_x[@]}" xdotool mousemove $((X + left + width / 2)) $((Y + top + height / 2)) \
        click 1
}
for screenshot_entry_point in QOpenZembra QCheckSupplyVoltage AGet AGetProgList; do
    screenshot_click "$screenshot_entry_point"
done
"${screenshot_x[@]}" xdotool mousemove 0 0

screenshot_traced() {
    [ "$(wc -l <"$screenshot_trace")" -ge 4 ]
}
screenshot_wait screenshot_traced ||
    screenshot_fail "the clicks did not all arrive; the trace holds: $(cat "$screenshot_trace")"
# The labels are redrawn right after the last call.
sleep 0.5

mkdir -p "$(dirname "$screenshot_output")"
screenshot_box=($((X - FRAME_LEFT)) $((Y - FRAME_TOP)) $((WIDTH + FRAME_LEFT + FRAME_RIGHT))
                $((HEIGHT + FRAME_TOP + FRAME_BOTTOM)))
/usr/bin/python3 "$root/tools/grab_screen_box.py" "$screenshot_display" "${screenshot_box[@]}" \
    "$screenshot_output"
echo "dev screenshot: wrote $screenshot_output (${screenshot_box[2]}x${screenshot_box[3]})"
