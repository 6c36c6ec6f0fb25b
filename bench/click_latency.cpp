// The time from a synthesized mouse release on the QSetPins button to the call arriving in the
// library, over many clicks, in one of two windows:
//
//   bench_click_latency --form [--clicks N]   the tool's window, on its own application object
//   bench_click_latency --bare [--clicks N]   one plain QPushButton whose clicked signal makes
//                                             the call, on a plain QApplication: the baseline
//
// Prints the median, the 99th percentile and the largest of the latencies, in nanoseconds. Each
// click is a press, then the timed release; the events the click leaves behind (the repaints)
// are processed between clicks, outside the timing.

#include "bench/timing_programmer.h"
#include "qt/maintest.h"
#include "qt/zembra_application.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using zembra::qt::TForm1;
using zembra::qt::ZembraApplication;

namespace {

struct Options {
    bool form = true;
    int clicks = 10000;
    int warmup = 1000;
};

Options parse(int argc, char* argv[]) {
    Options options;
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--form") == 0 || std::strcmp(argv[i], "--bare") == 0) {
            options.form = std::strcmp(argv[i], "--form") == 0;
            chosen = true;
        } else if (std::strcmp(argv[i], "--clicks") == 0 && i + 1 < argc) {
            options.clicks = std::atoi(argv[++i]);
        } else {
            chosen = false;
            break;
        }
    }
    if (!chosen || options.clicks < 1) {
        std::fprintf(stderr, "usage: bench_click_latency --form|--bare [--clicks N]\n");
        std::exit(2);
    }
    return options;
}

// The latencies of clicks on button, in nanoseconds, each checked to have made its one call.
std::vector<long long> timedClicks(QWidget* button, TimingProgrammer& programmer, int clicks) {
    std::vector<long long> latencies;
    latencies.reserve(std::size_t(clicks));
    for (int i = 0; i < clicks; ++i) {
        QTest::mousePress(button, Qt::LeftButton);
        const std::int64_t callsBefore = programmer.setPinsCalls;
        const TimingProgrammer::Clock::time_point released = TimingProgrammer::Clock::now();
        QTest::mouseRelease(button, Qt::LeftButton);
        if (programmer.setPinsCalls != callsBefore + 1) {
            std::fprintf(stderr, "bench_click_latency: a click made no QSetPins call\n");
            std::exit(1);
        }
        latencies.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(programmer.lastSetPins - released)
                .count());
        QCoreApplication::processEvents();
    }
    return latencies;
}

long long percentile(const std::vector<long long>& sorted, double fraction) {
    const std::size_t rank = std::size_t(fraction * double(sorted.size()) + 0.999999);
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    std::unique_ptr<QApplication> application =
        options.form ? std::make_unique<ZembraApplication>(argc, argv)
                     : std::make_unique<QApplication>(argc, argv);
    TimingProgrammer programmer;

    std::unique_ptr<QWidget> window;
    QWidget* button = nullptr;
    if (options.form) {
        auto form = std::make_unique<TForm1>(programmer);
        button = form->Button7;
        window = std::move(form);
    } else {
        window = std::make_unique<QWidget>();
        auto* plain = new QPushButton(QStringLiteral("QSetPins"), window.get());
        plain->setGeometry(16, 16, 120, 32);
        zembra::device::Programmer& library = programmer;
        QObject::connect(plain, &QPushButton::clicked, window.get(),
                         [&library] { library.QSetPins(85); });
        button = plain;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "bench_click_latency: the window was never exposed\n");
        return 1;
    }

    timedClicks(button, programmer, options.warmup);
    std::vector<long long> latencies = timedClicks(button, programmer, options.clicks);
    std::sort(latencies.begin(), latencies.end());
    std::printf("%lld %lld %lld\n", percentile(latencies, 0.5), percentile(latencies, 0.99),
                latencies.back());
    return 0;
}
