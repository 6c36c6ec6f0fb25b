#pragma once

// The programmer library's calling convention: __stdcall on 32-bit Windows, where the vendor's
// DLL uses it, and the platform default everywhere else.
#if defined(_WIN32) && !defined(_WIN64)
#define ZEMBRA_CALL __stdcall
#else
#define ZEMBRA_CALL
#endif

#if defined(_WIN32) && defined(__i386__) && defined(__GNUC__)
// Calls of the library check that the callee removed exactly its arguments from the stack, as
// __stdcall does, and put the stack right whatever it did.
#define ZEMBRA_CHECKS_STACK 1

#include <cstdint>

namespace zembra::device {

// Calls function with count 32-bit arguments, arguments[0] first, pushed as __stdcall and
// __cdecl both push them, and returns its result. Stores in bytesLeft how many bytes of the
// arguments the callee left on the stack: 0 for __stdcall, 4 * count for __cdecl, negative when
// it removed more than there were. The stack is as before the call in every case.
extern "C" std::int32_t zembraCallChecked(const void* function, const std::uint32_t* arguments,
                                          std::int32_t count, std::int32_t* bytesLeft);

// The software exception by which a call that left the wrong number of bytes on the stack is
// raised, with that number as its one parameter, so that the guard of the program that made the
// call reports it, even through a library (the tracer) that forwards the call.
inline constexpr unsigned long stackMismatchException = 0xE0535443;

} // namespace zembra::device
#endif
