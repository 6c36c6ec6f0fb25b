#pragma once

#include <stdexcept>

namespace zembra::device {

// What went wrong inside a call of the programmer library, turned into an error of the caller: a
// hardware fault (invalid memory access, illegal instruction, arithmetic fault), a stack overflow,
// a breakpoint, abort(), an exception of the platform or of C++ that the library left unhandled,
// a call of a function that ends the process, or a calling convention other than the one assumed.
// The message names the entry point and what happened, e.g. "QGetPins: invalid memory access at
// address 0x10".
class LibraryFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zembra::device
