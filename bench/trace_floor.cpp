// The least a forwarding tracer can do, the floor the tracer is measured against: a library of the
// thirteen entry points that opens the library named by ZEMBRA_TRACE_TARGET when it is loaded,
// appends to ZEMBRA_TRACE_FILE, writes the session's line, and for each call writes a whole line
// with the call before forwarding it and one with its answer after, as the tracer's trace shows
// them: each begun with the process, the call's number and its start since the session began. The
// arguments go to the target as the program gave them; nothing is checked, guarded or received
// apart.

#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <errno.h>

#define ZEMBRA_DECLARE_EXPORT(name, parameters, arguments)                                         \
    extern "C" ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL name parameters;
ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_EXPORT)
#undef ZEMBRA_DECLARE_EXPORT

namespace {

struct Target {
#define ZEMBRA_DECLARE_POINTER(name, parameters, arguments)                                        \
    std::int32_t(ZEMBRA_CALL* name) parameters = nullptr;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_POINTER)
#undef ZEMBRA_DECLARE_POINTER
};

Target target;
int traceFile = 2;
const auto began = std::chrono::steady_clock::now();
unsigned calls = 0; // the number of the last call begun
// A marker no answer of the simulator's holds: what still holds it was not stored.
constexpr std::int32_t notStored = std::int32_t(0x8BADF00D);

// Opened when the library is loaded, never closed.
[[maybe_unused]] const bool opened = [] {
    const char* file = std::getenv("ZEMBRA_TRACE_FILE");
    if (file)
        traceFile = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    void* library = dlopen(std::getenv("ZEMBRA_TRACE_TARGET"), RTLD_NOW);
    if (!library || traceFile < 0) {
        std::fprintf(stderr, "trace floor: %s\n", library ? "cannot open the trace" : dlerror());
        std::exit(2);
    }
#define ZEMBRA_BIND(name, parameters, arguments)                                                   \
    target.name = reinterpret_cast<decltype(target.name)>(dlsym(library, #name));
    ZEMBRA_ENTRY_POINTS(ZEMBRA_BIND)
#undef ZEMBRA_BIND
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char session[256];
    const long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1000000;
    const long offset = local.tm_gmtoff / 60;
    const int length = std::snprintf(
        session, sizeof session,
        "# zembra trace %04d-%02d-%02dT%02d:%02d:%02d.%06lld%c%02ld:%02ld process %d program %s\n",
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, micros, offset < 0 ? '-' : '+', std::labs(offset) / 60,
        std::labs(offset) % 60, int(getpid()), program_invocation_short_name);
    if (::write(traceFile, session, std::size_t(length)) != length)
        std::abort();
    return true;
}();

// One part of a line, built in place.
class Text {
public:
    template <typename... Values> Text& add(const char* format, Values... values) {
        const int room = int(sizeof text_) - length_;
        const int written = std::snprintf(text_ + length_, std::size_t(room), format, values...);
        length_ += written < room ? written : room - 1;
        return *this;
    }
    // The call as started: the call's text and " ...".
    void writeStarted() {
        const int length = length_;
        add(" ...\n").write();
        length_ = length;
    }
    void write() const {
        if (::write(traceFile, text_, std::size_t(length_)) != length_)
            std::abort();
    }

private:
    char text_[512];
    int length_ = 0;
};

long long since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// A line begun with whose call it is and when it started.
Text begun() {
    Text line;
    const long long start = since(began);
    line.add("@%d %u +%lld.%06lld ", int(getpid()), ++calls, start / 1000000, start % 1000000);
    return line;
}

template <typename Function, typename... Integers>
std::int32_t forward(const char* name, Function function, Integers... integers) {
    Text call = begun();
    call.add("%s", name);
    (call.add(" %" PRId32, integers), ...);
    call.writeStarted();
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = function(integers...);
    const long long microseconds = since(start);
    call.add(" -> %" PRId32 " %lldus\n", result, microseconds).write();
    return result;
}

} // namespace

extern "C" std::int32_t ZEMBRA_CALL QOpenZembra(std::int32_t number) {
    return forward("QOpenZembra", target.QOpenZembra, number);
}
extern "C" std::int32_t ZEMBRA_CALL QCloseZembra() {
    return forward("QCloseZembra", target.QCloseZembra);
}
extern "C" std::int32_t ZEMBRA_CALL QSetActiveLED(std::int32_t led) {
    return forward("QSetActiveLED", target.QSetActiveLED, led);
}
extern "C" std::int32_t ZEMBRA_CALL QPoweronVdd(std::int32_t level) {
    return forward("QPoweronVdd", target.QPoweronVdd, level);
}
extern "C" std::int32_t ZEMBRA_CALL QPoweroffVdd() {
    return forward("QPoweroffVdd", target.QPoweroffVdd);
}
extern "C" std::int32_t ZEMBRA_CALL QSetPins(std::int32_t pinStates) {
    return forward("QSetPins", target.QSetPins, pinStates);
}
extern "C" std::int32_t ZEMBRA_CALL QGetPins() {
    return forward("QGetPins", target.QGetPins);
}
extern "C" std::int32_t ZEMBRA_CALL QShiftByte(std::int32_t data, std::int32_t mode) {
    return forward("QShiftByte", target.QShiftByte, data, mode);
}
extern "C" std::int32_t ZEMBRA_CALL QShiftByte_OutIn(std::int32_t data, std::int32_t mode,
                                                     std::int32_t input) {
    return forward("QShiftByte_OutIn", target.QShiftByte_OutIn, data, mode, input);
}
extern "C" std::int32_t ZEMBRA_CALL QCheckGoButton() {
    return forward("QCheckGoButton", target.QCheckGoButton);
}
extern "C" std::int32_t ZEMBRA_CALL QCheckSupplyVoltage() {
    return forward("QCheckSupplyVoltage", target.QCheckSupplyVoltage);
}

extern "C" std::int32_t ZEMBRA_CALL AGet(std::int32_t* value) {
    Text line = begun();
    line.add("AGet").writeStarted();
    const auto start = std::chrono::steady_clock::now();
    *value = notStored;
    const std::int32_t result = target.AGet(value);
    const long long microseconds = since(start);
    line.add(" -> %" PRId32, result);
    *value == notStored ? line.add(" value none") : line.add(" value %" PRId32, *value);
    line.add(" %lldus\n", microseconds).write();
    return result;
}

extern "C" std::int32_t ZEMBRA_CALL AGetProgList(std::uint32_t* list, std::int32_t capacity,
                                                 std::int32_t* count) {
    Text ending = begun();
    ending.add("AGetProgList %" PRId32, capacity).writeStarted();
    const auto start = std::chrono::steady_clock::now();
    *count = notStored;
    const std::int32_t result = target.AGetProgList(list, capacity, count);
    const long long microseconds = since(start);
    ending.add(" -> %" PRId32, result);
    *count == notStored ? ending.add(" count none") : ending.add(" count %" PRId32, *count);
    if (*count > 0)
        ending.add(" entries");
    for (std::int32_t i = 0; i < *count && i < capacity; ++i)
        ending.add(" %06" PRIX32, list[i]);
    ending.add(" %lldus\n", microseconds).write();
    return result;
}
