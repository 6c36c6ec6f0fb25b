#include "simulator/simulated_programmer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace zembra::simulator {

namespace {

// The clocking modes the programmer knows for shifting a byte.
bool isShiftMode(std::int32_t mode) {
    return mode == 1 || mode == 3;
}

// The lines a byte can be read back from while shifting.
bool isInputSelector(std::int32_t input) {
    return input >= 0 && input <= 3;
}

// A pin-state word uses only its low byte: four 2-bit fields, D, C, P and L from bit 0 up.
constexpr std::uint32_t pinFieldsMask = 0xFF;
constexpr int pinCount = 4;

// The position of each entry point in device::entryPointNames.
enum EntryPointIndex : std::size_t {
#define ZEMBRA_ENTRY_POINT_INDEX(name, parameters, arguments) name##Index,
    ZEMBRA_ENTRY_POINTS(ZEMBRA_ENTRY_POINT_INDEX)
#undef ZEMBRA_ENTRY_POINT_INDEX
};

} // namespace

SimulatedProgrammer::SimulatedProgrammer(SimulatorSettings settings)
    : settings_(std::move(settings)) {}

void SimulatedProgrammer::takeTime(std::size_t entryPoint) const {
    if (settings_.hangs[entryPoint])
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    // At the least the delay: a system whose sleeps are counted in whole milliseconds (Windows)
    // may wake a little early.
    if (const std::int64_t delay = settings_.delayMilliseconds[entryPoint]) {
        const auto then = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        while (std::chrono::steady_clock::now() < then)
            std::this_thread::sleep_until(then);
    }
}

std::int32_t SimulatedProgrammer::reply(std::int32_t value) {
    state_.pendingReply = value;
    return 1;
}

// Opens the first programmer attached, whichever number is asked for.
std::int32_t SimulatedProgrammer::QOpenZembra(std::int32_t) {
    takeTime(QOpenZembraIndex);
    if (settings_.programmers.empty())
        return 0;
    state_.open = true;
    return 1;
}

std::int32_t SimulatedProgrammer::QCloseZembra() {
    takeTime(QCloseZembraIndex);
    state_.open = false;
    state_.vddOn = false;
    state_.pendingReply.reset();
    return 1;
}

std::int32_t SimulatedProgrammer::QSetActiveLED(std::int32_t led) {
    takeTime(QSetActiveLEDIndex);
    if (!state_.open)
        return 0;
    state_.activeLed = led;
    return 1;
}

std::int32_t SimulatedProgrammer::QPoweronVdd(std::int32_t level) {
    takeTime(QPoweronVddIndex);
    if (!state_.open)
        return 0;
    state_.vddOn = true;
    state_.vddLevel = level;
    return 1;
}

std::int32_t SimulatedProgrammer::QPoweroffVdd() {
    takeTime(QPoweroffVddIndex);
    if (!state_.open)
        return 0;
    state_.vddOn = false;
    return 1;
}

// A field of 0 leaves its pin as it is; 1, 2 and 3 set the pin to that state.
std::int32_t SimulatedProgrammer::QSetPins(std::int32_t pinStates) {
    takeTime(QSetPinsIndex);
    const auto requested = std::uint32_t(pinStates);
    if (!state_.open || (requested & ~pinFieldsMask) != 0)
        return 0;
    auto current = std::uint32_t(state_.pinStates);
    for (int pin = 0; pin < pinCount; ++pin) {
        const int shift = 2 * pin;
        const std::uint32_t field = (requested >> shift) & 0b11;
        if (field != 0)
            current = (current & ~(0b11u << shift)) | (field << shift);
    }
    state_.pinStates = std::int32_t(current);
    return 1;
}

std::int32_t SimulatedProgrammer::QGetPins() {
    takeTime(QGetPinsIndex);
    if (!state_.open)
        return 0;
    return reply(state_.pinStates);
}

// Shifts the byte out to the target; this request reads nothing back.
std::int32_t SimulatedProgrammer::QShiftByte(std::int32_t, std::int32_t mode) {
    takeTime(QShiftByteIndex);
    if (!state_.open || !isShiftMode(mode))
        return 0;
    return 1;
}

// The target echoes, so the byte read back is the byte shifted out.
std::int32_t SimulatedProgrammer::QShiftByte_OutIn(std::int32_t data, std::int32_t mode,
                                                   std::int32_t input) {
    takeTime(QShiftByte_OutInIndex);
    if (!state_.open || !isShiftMode(mode) || !isInputSelector(input))
        return 0;
    return reply(data & 0xFF);
}

std::int32_t SimulatedProgrammer::QCheckGoButton() {
    takeTime(QCheckGoButtonIndex);
    if (!state_.open)
        return 0;
    return reply(settings_.goButtonHeld ? 1 : 0);
}

std::int32_t SimulatedProgrammer::QCheckSupplyVoltage() {
    takeTime(QCheckSupplyVoltageIndex);
    if (!state_.open)
        return 0;
    return reply(settings_.supplyMillivolts);
}

std::int32_t SimulatedProgrammer::AGet(std::int32_t* value) {
    takeTime(AGetIndex);
    if (!value || !state_.pendingReply)
        return 0;
    *value = *state_.pendingReply;
    state_.pendingReply.reset();
    return 1;
}

// Answers whether the programmer is open or not: the list is what is attached to the computer.
std::int32_t SimulatedProgrammer::AGetProgList(std::uint32_t* list, std::int32_t capacity,
                                               std::int32_t* count) {
    takeTime(AGetProgListIndex);
    if (!list || !count || capacity < 0)
        return 0;
    const auto& serials = settings_.programmers;
    *count = std::int32_t(serials.size());
    const auto written = std::min(serials.size(), std::size_t(capacity));
    std::copy_n(serials.begin(), written, list);
    return 1;
}

} // namespace zembra::simulator
