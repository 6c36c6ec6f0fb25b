#pragma once

#include <stdexcept>

namespace zembra {

// A hardware fault (invalid memory access, illegal instruction, arithmetic fault) raised inside a
// call of the programmer library, turned into an error of the caller. The message names the
// entry point and the fault, e.g. "QGetPins: invalid memory access at address 0x10".
class LibraryFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zembra
