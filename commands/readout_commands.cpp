/*
 * Calls the library with local storage for its results, then has the readout_text functions format
 * what came back.
 */
#include "commands/readout_commands.h"

#include "commands/readout_text.h"
#include "device/guarded_list.h"
#include "device/library_fault.h"

#include <string>

namespace zembra::commands {

std::string readReturnedValue(device::Programmer& programmer) {
    std::int32_t value = 0;
    // A result of 0 means that value is left out of the text, whatever it holds.
    const bool stored = programmer.AGet(&value) != 0;
    return returnedValueText(stored, value);
}

std::string readProgrammerList(device::Programmer& programmer) {
    device::GuardedList list(programmerListCapacity);
    std::int32_t count = 0;
    programmer.AGetProgList(list.entries(), list.capacity(), &count);
    // This check comes before the formatting, so an overrun throws and the reported count is not
    // used.
    if (const int past = list.overrun())
        throw device::LibraryFault(device::overrunMessage("AGetProgList", past, list.capacity()));
    return programmerListText(count, list.entries(), programmerListCapacity);
}

} // namespace zembra::commands
