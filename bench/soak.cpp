// Many clicks spread over all thirteen buttons, in turn, and how much the resident memory grows
// between the end of the first clicks and the last:
//
//   bench_soak --simulator [--clicks N] [--settle N]   on the simulated library beside the
//                                                      program, bound as the program binds it
//   bench_soak --idle [--clicks N] [--settle N]        on a library that answers nothing: the
//                                                      window's own share, the baseline
//
// Prints the resident memory after the first clicks and at the end (KiB), the growth between
// them (KiB) and the clicks made per second. The events each click leaves behind are processed
// before the next, as between a person's clicks.

#include "bench/resident_memory.h"
#include "bench/timing_programmer.h"
#include "device/library_binding.h"
#include "qt/main_window_show.h"
#include "qt/maintest.h"
#include "qt/zembra_application.h"

#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using zembra::qt::FormButton;
using zembra::qt::showMainWindow;
using zembra::qt::TForm1;
using zembra::qt::ZembraApplication;

namespace {

struct Options {
    bool simulator = true;
    int clicks = 100000;
    int settle = 1000;
};

Options parse(int argc, char* argv[]) {
    Options options;
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulator") == 0 || std::strcmp(argv[i], "--idle") == 0) {
            options.simulator = std::strcmp(argv[i], "--simulator") == 0;
            chosen = true;
        } else if (std::strcmp(argv[i], "--clicks") == 0 && i + 1 < argc) {
            options.clicks = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            options.settle = std::atoi(argv[++i]);
        } else {
            chosen = false;
            break;
        }
    }
    if (!chosen || options.settle < 0 || options.clicks <= options.settle) {
        std::fprintf(
            stderr, "usage: bench_soak --simulator|--idle [--clicks N] [--settle N], N > settle\n");
        std::exit(2);
    }
    return options;
}

long residentKiB() {
    return statusKiB("/proc/self/status", "VmRSS");
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    ZembraApplication application(argc, argv);

    zembra::device::LibraryBinding::Result bound;
    TimingProgrammer idle;
    zembra::device::Programmer* programmer = &idle;
    if (options.simulator) {
        bound = zembra::device::LibraryBinding::bind();
        if (!bound.binding) {
            std::fprintf(stderr, "bench_soak: %s\n", bound.error.c_str());
            return 1;
        }
        programmer = bound.binding.get();
    }

    TForm1 form(*programmer);
    showMainWindow(form);
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "bench_soak: the window was never exposed\n");
        return 1;
    }
    FormButton* const buttons[] = {form.Button1, form.Button2,  form.Button3,  form.Button4,
                                   form.Button5, form.Button6,  form.Button7,  form.Button8,
                                   form.Button9, form.Button10, form.Button11, form.Button12,
                                   form.Button13};
    constexpr int buttonCount = int(sizeof buttons / sizeof buttons[0]);

    const auto click = [&](int i) {
        QTest::mouseClick(buttons[i % buttonCount], Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < options.settle; ++i)
        click(i);
    const long settled = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = options.settle; i < options.clicks; ++i)
        click(i);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long end = residentKiB();
    if (settled < 0 || end < 0) {
        std::fprintf(stderr, "bench_soak: can't read the resident memory\n");
        return 1;
    }
    if (!options.simulator && idle.calls != options.clicks) {
        std::fprintf(stderr, "bench_soak: %lld calls for %d clicks\n",
                     static_cast<long long>(idle.calls), options.clicks);
        return 1;
    }
    std::printf("%ld %ld %ld %.0f\n", settled, end, end - settled,
                double(options.clicks - options.settle) / seconds);
    return 0;
}
