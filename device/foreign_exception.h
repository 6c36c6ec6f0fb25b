#pragma once

#include <cstdint>
#include <string>

namespace zembra::device {

// What the exceptions of other languages' runtimes say of themselves, read from their records.
// The record comes from a library that may be broken, so nothing it points to is trusted: every
// address is checked to be readable before it is read, and a name is taken only if it is short
// and plain.

// The exception code by which Microsoft's C++ runtime raises a C++ exception ("msc" after 0xE0).
inline constexpr unsigned long msvcExceptionCode = 0xE06D7363;

// The exception code by which Delphi's runtime raises its exceptions.
inline constexpr unsigned long delphiExceptionCode = 0x0EEDFADE;

// The type of the object thrown by a C++ exception of Microsoft's runtime, read from the
// exception's parameters as that runtime lays them out (a magic number, the object, its throw
// information and, for 64-bit code, the image base the information is relative to), for example
// "std::runtime_error"; empty where the record gives none.
std::string msvcThrownType(const std::uintptr_t* parameters, unsigned long count);

// The class of the object raised by a Delphi exception, read from the exception's parameters as
// Delphi's runtime lays them out (the address raised at, then the object), for example
// "EAccessViolation"; empty where the record gives none.
std::string delphiClassName(const std::uintptr_t* parameters, unsigned long count);

// A type's name as Microsoft's compiler decorates it in the type descriptor, turned into the name
// a programmer writes: ".?AVruntime_error@std@@" gives "std::runtime_error", ".H" gives "int";
// a name it can't read is given as it is.
std::string undecoratedTypeName(const std::string& decorated);

} // namespace zembra::device
