#pragma once

// The processor state that the program's own code relies on and that a library may leave changed:
// the direction flag, which the compiler assumes clear, and the floating-point settings. On Linux
// that is the whole floating-point environment, exception flags and traps included; on Windows
// the x87 control word and MXCSR, as the system's own code expects them. Taken before a call of
// the library and put back after it, however the call ended; the library itself still finds the
// state as the program left it.

#include <cstdint>

#ifndef _WIN32
#include <fenv.h>
#endif

namespace zembra::device {

class ProcessorState {
public:
    // The state as it is now.
    ProcessorState() {
#ifdef _WIN32
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(x87Control_), "=m"(mxcsr_));
#endif
#else
        fegetenv(&environment_);
#endif
    }

    // Puts it back, and clears the direction flag.
    void restore() const {
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("cld" ::: "memory");
#endif
#ifdef _WIN32
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(x87Control_), "m"(mxcsr_));
#endif
#else
        fesetenv(&environment_);
#endif
    }

private:
#ifdef _WIN32
    std::uint16_t x87Control_ = 0;
    std::uint32_t mxcsr_ = 0;
#else
    fenv_t environment_;
#endif
};

} // namespace zembra::device
