#include "call_line.h"

#include "call_trace.h"

namespace zembra::replay {

std::string storedText(std::string_view name, const CallAnswer& answer) {
    if (name == "AGet")
        return tracer::valueText(answer.value);
    if (name == "AGetProgList")
        return tracer::listText(answer.count, answer.entries, answer.overrun);
    return std::string();
}

std::string callLine(const std::string& call, std::string_view name, const CallAnswer& answer,
                     std::int64_t microseconds) {
    return tracer::forwardedLine(call, answer.result, storedText(name, answer), microseconds);
}

} // namespace zembra::replay
