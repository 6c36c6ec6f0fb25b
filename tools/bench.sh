# ./dev bench [--runs N]: start-up, memory and click timings of a release build, each against a
# baseline run beside it. Sourced by ./dev, which provides $root and ensure_packages.
#
# Builds bench/ (which builds the tool from the source root) into build-release/ and prints one
# markdown table, also written to build-release/bench.md. Every figure is the median of N runs
# (15 unless told otherwise), each run of the tool interleaved with one of its baseline,
# in alternating order:
#
#   start-up      process start until the window is mapped, under Xvfb, watched from outside by
#                 bench_map_probe; against bench_bare_window, a Qt window with one label (what
#                 any window with text pays for Qt's font system is paid by both)
#   peak memory   VmHWM of the same runs, read just before the window is closed
#   click to call a synthesized release on QSetPins to the call arriving in the library, over
#                 10,000 clicks a run (bench_click_latency, offscreen); against a plain QPushButton
#   soak          100,000 clicks over all thirteen buttons on the simulated library: the resident
#                 memory's growth after the first 1,000 (bench_soak, offscreen); against the same
#                 window on a library that answers nothing. These runs only count memory, so they
#                 run several at a time.
#   replay        zembra_replay making 100,000 recorded calls (all thirteen entry points in turn)
#                 against the simulator, from process start to end; against bench_replay_floor,
#                 which makes the same calls through dlopen and prints the same lines
#   tracer        the tracer (bin/traced) forwarding those calls to the simulator, as README's
#                 recipe sets it up, driven by bench_replay_floor; against bin/floor-trace, a
#                 minimal forwarding tracer that writes the same trace. Both check, at the end,
#                 that tool and floor gave the same lines but for the times.

# shellcheck shell=bash disable=SC2154 # root comes from ./dev

bench_packages=(xvfb libxcb1-dev)
ensure_packages "${bench_packages[@]}"

bench_runs=15
while [ $# -gt 0 ]; do
    case "$1" in
    --runs)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
            usage
        fi
        bench_runs=$2
        shift 2
        ;;
    *) usage ;;
    esac
done

bench_started=$SECONDS
bench_folder=$root/build-release
bench_bin=$bench_folder/bin

if [ -f "$bench_folder/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root/bench" "$bench_folder/CMakeCache.txt"; then
    echo "dev bench: $bench_folder was configured from another source folder; remove it first" >&2
    exit 1
fi
if [ ! -f "$bench_folder/build.ninja" ]; then
    cmake -S "$root/bench" -B "$bench_folder" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$bench_folder"

bench_work=$(mktemp -d)
bench_xvfb=
bench_cleanup() {
    if [ -n "$bench_xvfb" ]; then
        kill "$bench_xvfb" 2>/dev/null || true
        wait "$bench_xvfb" 2>/dev/null || true
    fi
    rm -rf "$bench_work"
}
trap bench_cleanup EXIT
mkdir -m 700 "$bench_work/runtime"

# The environment every run gets: the simulator's defaults, no trace, a private runtime folder.
bench_unset=(-u ZEMBRA_SIM_TRACE -u ZEMBRA_SIM_PROGRAMMERS -u ZEMBRA_SIM_GO -u ZEMBRA_SIM_SUPPLY_MV
             -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

# An X server of our own, on the first free display.
exec {bench_display_pipe}< <(exec "$root/desk/xvfb_display.sh" -screen 0 1280x1024x24 \
                                  2>"$bench_work/xvfb.log")
bench_xvfb=$!
if ! read -r -t 10 -u "$bench_display_pipe" bench_display; then
    echo "dev bench: Xvfb didn't start:" >&2
    cat "$bench_work/xvfb.log" >&2
    exit 1
fi
exec {bench_display_pipe}<&-

bench_offscreen_env=(env "${bench_unset[@]}" -u DISPLAY "XDG_RUNTIME_DIR=$bench_work/runtime"
                     QT_QPA_PLATFORM=offscreen)
bench_x() {
    env "${bench_unset[@]}" "XDG_RUNTIME_DIR=$bench_work/runtime" "DISPLAY=$bench_display" \
        QT_QPA_PLATFORM=xcb "$@"
}
bench_offscreen() {
    "${bench_offscreen_env[@]}" "$@" 2>"$bench_work/stderr" ||
        { cat "$bench_work/stderr" >&2; return 1; }
}

# Runs "$2" and "$3" (command names of this file) N times each, interleaved, alternating which
# goes first, each appending its one line of figures to $1-tool and $1-baseline.
bench_interleaved() {
    local name=$1 tool=$2 baseline=$3 i
    for ((i = 1; i <= bench_runs; i++)); do
        if ((i % 2)); then
            $tool >>"$bench_work/$name-tool"
            $baseline >>"$bench_work/$name-baseline"
        else
            $baseline >>"$bench_work/$name-baseline"
            $tool >>"$bench_work/$name-tool"
        fi
    done
}

bench_startup_tool() { bench_x "$bench_bin/bench_map_probe" -- "$bench_bin/zembra_dll_example"; }
bench_startup_baseline() { bench_x "$bench_bin/bench_map_probe" -- "$bench_bin/bench_bare_window"; }
bench_click_tool() { bench_offscreen "$bench_bin/bench_click_latency" --form --clicks 10000; }
bench_click_baseline() { bench_offscreen "$bench_bin/bench_click_latency" --bare --clicks 10000; }

echo "Start-up and peak memory under Xvfb $bench_display ($bench_runs runs each)"
# The first runs fill the file cache and the font cache; they aren't counted.
bench_startup_tool >/dev/null
bench_startup_baseline >/dev/null
bench_interleaved startup bench_startup_tool bench_startup_baseline

echo "Click to call ($bench_runs runs of 10,000 clicks each)"
bench_interleaved click bench_click_tool bench_click_baseline

echo "Soak ($bench_runs runs of 100,000 clicks each)"
bench_jobs=$(($(nproc) > 2 ? $(nproc) - 1 : 1))
bench_running=0
for ((i = 1; i <= bench_runs; i++)); do
    for mode in simulator idle; do
        if ((bench_running >= bench_jobs)); then
            wait -n || true
            bench_running=$((bench_running - 1))
        fi
        "${bench_offscreen_env[@]}" "$bench_bin/bench_soak" "--$mode" --clicks 100000 --settle 1000 \
            >"$bench_work/soak-$mode-$i" 2>"$bench_work/soak-$mode-$i.stderr" &
        bench_running=$((bench_running + 1))
    done
done
for ((; bench_running > 0; bench_running--)); do
    wait -n || true
done
for ((i = 1; i <= bench_runs; i++)); do
    for mode in simulator idle; do
        if [ ! -s "$bench_work/soak-$mode-$i" ]; then
            cat "$bench_work/soak-$mode-$i.stderr" >&2
            echo "dev bench: a soak run gave no result" >&2
            exit 1
        fi
    done
    cat "$bench_work/soak-simulator-$i" >>"$bench_work/soak-tool"
    cat "$bench_work/soak-idle-$i" >>"$bench_work/soak-baseline"
done

# The replay and the tracer over 100,000 recorded calls: the calls, all thirteen entry points in
# turn, made once through the tracer in front of the simulator to record the trace replayed.
bench_calls=100000
bench_calls_text=100,000
awk -v calls="$bench_calls" 'BEGIN {
    n = split("QOpenZembra -1|QSetActiveLED 1|QPoweronVdd 1|QSetPins 85|QGetPins|QShiftByte 165 0|" \
              "QShiftByte_OutIn 165 0 1|QCheckGoButton|QCheckSupplyVoltage|AGet|AGetProgList 6|" \
              "QPoweroffVdd|QCloseZembra", call, "|")
    for (i = 0; i < calls; i++) print call[i % n + 1] }' >"$bench_work/calls"
bench_trace_env=(env "${bench_unset[@]}" "ZEMBRA_TRACE_TARGET=$bench_bin/libzembra.so")
"${bench_trace_env[@]}" "ZEMBRA_TRACE_FILE=$bench_work/recorded.trace" "$bench_bin/zembra_replay" \
    --library "$bench_bin/traced/libzembra.so" "$bench_work/calls" >/dev/null
# The session's line, then two lines a call: the call as it is forwarded, then its answer.
if [ "$(wc -l <"$bench_work/recorded.trace")" -ne $((2 * bench_calls + 1)) ]; then
    echo "dev bench: the recorded trace has $(wc -l <"$bench_work/recorded.trace") lines for" \
        "$bench_calls calls" >&2
fi

# Runs a command with standard output to $1; prints the seconds from its start to its end.
bench_timed() {
    local output=$1 begun ended
    shift
    begun=${EPOCHREALTIME/[.,]/}
    "$@" >"$output" 2>"$bench_work/stderr" || { cat "$bench_work/stderr" >&2; return 1; }
    ended=${EPOCHREALTIME/[.,]/}
    awk -v us=$((ended - begun)) 'BEGIN { printf "%.6f\n", us / 1e6 }'
}
bench_replay_tool() {
    bench_timed "$bench_work/replay-tool.out" env "${bench_unset[@]}" "$bench_bin/zembra_replay" \
        --library "$bench_bin/libzembra.so" "$bench_work/recorded.trace"
}
bench_replay_baseline() {
    bench_timed "$bench_work/replay-baseline.out" env "${bench_unset[@]}" \
        "$bench_bin/bench_replay_floor" "$bench_bin/libzembra.so" "$bench_work/recorded.trace"
}
# Both driven by the replay's floor, which adds the least of its own; each writes a new trace.
bench_tracer_run() {
    rm -f "$bench_work/$1.trace"
    bench_timed /dev/null "${bench_trace_env[@]}" "ZEMBRA_TRACE_FILE=$bench_work/$1.trace" \
        "$bench_bin/bench_replay_floor" "$2" "$bench_work/recorded.trace"
}
bench_tracer_tool() { bench_tracer_run tracer-tool "$bench_bin/traced/libzembra.so"; }
bench_tracer_baseline() { bench_tracer_run tracer-baseline "$bench_bin/floor-trace/libzembra.so"; }
# Whether two outputs hold the same lines but for the times at their ends.
# The lines of a trace or a replay's output with what differs from run to run taken off: the
# times, the process and the session's moment.
bench_untimed() {
    sed -E -e 's/ [0-9]+us$//' -e 's/^@[0-9]+(\.[0-9]+)? ([0-9]+) \+[0-9]+\.[0-9]{6} /@ \2 /' \
        -e 's/^# zembra trace .* process [0-9]+ program /# zembra trace program /' "$1"
}
bench_same_lines() {
    if cmp -s <(bench_untimed "$1") <(bench_untimed "$2"); then
        echo "the same lines"
    else
        echo "**lines that differ** ($(diff <(bench_untimed "$1") <(bench_untimed "$2") |
            grep -c '^[<>]') of them)"
    fi
}

echo "Replay and tracer ($bench_runs runs of $bench_calls_text calls each)"
bench_interleaved replay bench_replay_tool bench_replay_baseline
bench_interleaved tracer bench_tracer_tool bench_tracer_baseline
replay_lines=$(bench_same_lines "$bench_work/replay-tool.out" "$bench_work/replay-baseline.out")
tracer_lines=$(bench_same_lines "$bench_work/tracer-tool.trace" "$bench_work/tracer-baseline.trace")

# The median of column $2 of file $1, times $3.
bench_median() {
    cut -d ' ' -f "$2" "$bench_work/$1" | sort -g |
        awk -v scale="$3" '{ v[NR] = $1 }
            END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m * scale }'
}
# The largest value of column $2 of file $1, times $3.
bench_largest() {
    cut -d ' ' -f "$2" "$bench_work/$1" | sort -g | tail -n 1 | awk -v scale="$3" '{ print $1 * scale }'
}
bench_fmt() { awk -v v="$1" -v f="$2" 'BEGIN { printf f, v }'; }
bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "—" }'; }
bench_met() { awk -v v="$1" -v limit="$2" -v op="$3" \
    'BEGIN { ok = op == "le" ? v <= limit : v < limit; print ok ? "yes" : "**no**" }'; }

startup_tool=$(bench_median startup-tool 1 0.001)
startup_base=$(bench_median startup-baseline 1 0.001)
startup_ratio=$(bench_ratio "$startup_tool" "$startup_base")
memory_tool=$(bench_median startup-tool 2 0.0009765625)
memory_base=$(bench_median startup-baseline 2 0.0009765625)
memory_ratio=$(bench_ratio "$memory_tool" "$memory_base")
click_median_tool=$(bench_median click-tool 1 0.001)
click_median_base=$(bench_median click-baseline 1 0.001)
click_p99_tool=$(bench_median click-tool 2 0.001)
click_p99_base=$(bench_median click-baseline 2 0.001)
click_max_tool=$(bench_largest click-tool 3 0.001)
soak_tool=$(bench_median soak-tool 3 1)
soak_base=$(bench_median soak-baseline 3 1)
soak_largest=$(bench_largest soak-tool 3 1)
soak_rss=$(bench_median soak-tool 2 0.0009765625)
replay_tool=$(bench_median replay-tool 1 1)
replay_base=$(bench_median replay-baseline 1 1)
replay_ratio=$(bench_ratio "$replay_tool" "$replay_base")
tracer_tool=$(bench_median tracer-tool 1 1)
tracer_base=$(bench_median tracer-baseline 1 1)
tracer_ratio=$(bench_ratio "$tracer_tool" "$tracer_base")

qt_version=$(cat "$bench_folder/qt-version.txt")
{
    echo "## Release build: start-up, memory and clicks"
    echo
    echo "$(nproc) cores (nproc), $(uname -m), Qt $qt_version. Each figure is the median of" \
        "$bench_runs runs, each run of the tool interleaved with one of its baseline."
    echo
    echo "| Measure | zembra_dll_example | Baseline | Ratio | Target | Met |"
    echo "|---|---:|---:|---:|---|---|"
    echo "| Start-up: process start to window mapped, Xvfb (ms) |" \
        "$(bench_fmt "$startup_tool" %.1f) | $(bench_fmt "$startup_base" %.1f) (a window with one label) |" \
        "$startup_ratio | ratio ≤ 1.15 | $(bench_met "$startup_ratio" 1.15 le) |"
    echo "| Peak memory: VmHWM of the same runs (MiB) |" \
        "$(bench_fmt "$memory_tool" %.1f) | $(bench_fmt "$memory_base" %.1f) (a window with one label) |" \
        "$memory_ratio | ratio ≤ 1.15 | $(bench_met "$memory_ratio" 1.15 le) |"
    echo "| Click to call, median of 10,000 clicks (µs) |" \
        "$(bench_fmt "$click_median_tool" %.1f) | $(bench_fmt "$click_median_base" %.1f) (plain QPushButton) |" \
        "$(bench_ratio "$click_median_tool" "$click_median_base") | — | — |"
    echo "| Click to call, 99th percentile of 10,000 clicks (µs) |" \
        "$(bench_fmt "$click_p99_tool" %.1f) | $(bench_fmt "$click_p99_base" %.1f) (plain QPushButton) |" \
        "$(bench_ratio "$click_p99_tool" "$click_p99_base") | < 100 µs | $(bench_met "$click_p99_tool" 100 lt) |"
    echo "| Soak: RSS growth from click 1,000 to 100,000, simulator (KiB) |" \
        "$(bench_fmt "$soak_tool" %.0f) | $(bench_fmt "$soak_base" %.0f) (library that answers nothing) |" \
        "— | < 1024 KiB | $(bench_met "$soak_tool" 1024 lt) |"
    echo
    echo "Slowest single click of all runs: $(bench_fmt "$click_max_tool" %.0f) µs." \
        "Soak: largest growth of any run $(bench_fmt "$soak_largest" %.0f) KiB," \
        "resident memory at the end $(bench_fmt "$soak_rss" %.1f) MiB."
    echo
    echo "## Release build: the replay and the tracer"
    echo
    echo "$bench_calls_text recorded calls, all thirteen entry points in turn, against the simulator;" \
        "the median of $bench_runs runs, each interleaved with one of its floor."
    echo
    echo "| Measure | Tool | Floor | Ratio | Target | Met |"
    echo "|---|---:|---:|---:|---|---|"
    echo "| zembra_replay, $bench_calls_text recorded calls (s) | $(bench_fmt "$replay_tool" %.3f) |" \
        "$(bench_fmt "$replay_base" %.3f) (the same calls through dlopen, the same lines printed) |" \
        "$replay_ratio | ratio ≤ 1.5 | $(bench_met "$replay_ratio" 1.5 le) |"
    echo "| The tracer forwarding them, driven by that floor (s) | $(bench_fmt "$tracer_tool" %.3f) |" \
        "$(bench_fmt "$tracer_base" %.3f) (a minimal forwarding tracer, the same trace written) |" \
        "$tracer_ratio | ratio ≤ 1.2 | $(bench_met "$tracer_ratio" 1.2 le) |"
    echo
    echo "The replay and its floor printed $replay_lines; the tracer and its floor wrote" \
        "$tracer_lines (the times at the ends of the lines aside)."
} >"$bench_folder/bench.md"
echo
cat "$bench_folder/bench.md"
echo
echo "Written to $bench_folder/bench.md in $((SECONDS - bench_started)) s."
