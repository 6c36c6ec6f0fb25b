/*
 * Puts calls and their answers into the tracer's line format. storedText returns the stored part
 * as a string made by the tracer's own functions, while writeCallLine sends the same fields
 * straight to a LineOutput, so a change to the format has to be made on both paths. Neither
 * writeCall nor writeCallLine ends the line; that is left to the caller.
 */
#include "replay/call_line.h"

#include "tracer/call_trace.h"

namespace zembra::replay {

namespace {

// Uppercase hexadecimal of at least 6 digits, as text::hexText(value, 6).
void writeEntry(LineOutput& out, std::uint32_t value) {
    // Filled from the right: 0x1234 puts 4, 3, 2, 1 into places 7 down to 4, then two zeros go in
    // front, giving 001234. Eight places are enough for 32 bits.
    char digits[8];
    int used = 0;
    do {
        digits[7 - used++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (used < 6)
        digits[7 - used++] = '0';
    out << std::string_view(digits + 8 - used, std::size_t(used));
}

void writeStored(LineOutput& out, std::optional<std::int32_t> value) {
    // An empty optional gets its own word, which keeps it apart from a stored 0.
    if (value)
        out << *value;
    else
        out << "none";
}

} // namespace

std::string storedText(EntryPoint entryPoint, const CallAnswer& answer) {
    if (entryPoint == AGetCall)
        return tracer::valueText(answer.value);
    if (entryPoint == AGetProgListCall)
        return tracer::listText(answer.count, answer.entries, answer.overrun);
    return std::string();
}

void writeCall(LineOutput& out, const RecordedCall& call) {
    out << entryPointName(call.entryPoint);
    for (const std::int32_t argument : call.arguments)
        out << ' ' << argument;
}

void writeCallLine(LineOutput& out, const RecordedCall& call, const CallAnswer& answer,
                   std::int64_t microseconds) {
    writeCall(out, call);
    out << " -> " << answer.result;
    if (call.entryPoint == AGetCall) {
        out << " value ";
        writeStored(out, answer.value);
    } else if (call.entryPoint == AGetProgListCall) {
        out << " count ";
        writeStored(out, answer.count);
        if (!answer.entries.empty())
            out << " entries";
        for (const auto& entry : answer.entries) {
            out << ' ';
            if (entry)
                writeEntry(out, *entry);
            else
                out << "none";
        }
        if (answer.overrun > 0)
            out << " overrun " << std::int32_t(answer.overrun);
    }
    out << ' ' << microseconds << "us";
}

} // namespace zembra::replay
