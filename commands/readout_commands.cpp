#include "readout_commands.h"

#include "readout_text.h"

namespace zembra::commands {

std::string readReturnedValue(Programmer& programmer) {
    std::int32_t value = 0;
    const bool stored = programmer.AGet(&value) != 0;
    return returnedValueText(stored, value);
}

std::string readProgrammerList(Programmer& programmer) {
    std::uint32_t list[programmerListCapacity] = {};
    std::int32_t count = 0;
    programmer.AGetProgList(list, programmerListCapacity, &count);
    return programmerListText(count, list, programmerListCapacity);
}

} // namespace zembra::commands
