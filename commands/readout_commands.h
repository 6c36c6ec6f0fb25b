#pragma once

#include "device/programmer.h"

#include <string>

// The two readouts: each makes exactly one call and returns the label text that shows its result.
namespace zembra::commands {

// The room for the programmer list, also the capacity passed to the library.
inline constexpr int programmerListCapacity = 6;

// AGet into a value set to 0 beforehand: the text for the returned-value label.
std::string readReturnedValue(device::Programmer& programmer);

// AGetProgList into a list of 6 entries: the text for the programmer-list label. The count and
// the entries start at 0, so a library that stores nothing gives "0"; a count above 6 is shown
// as reported, with the 6 entries held. A library that writes past the 6 entries is an error
// (LibraryFault) that says how far it wrote, and no text is given.
std::string readProgrammerList(device::Programmer& programmer);

} // namespace zembra::commands
