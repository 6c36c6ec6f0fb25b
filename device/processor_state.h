#pragma once

// The processor state that the program's own code relies on and that a library may leave changed:
// the direction flag, which the compiler assumes clear, and the floating-point settings. On Linux
// that is the whole floating-point environment, exception flags and traps included; on Windows
// the x87 control word and exception flags and MXCSR, as the system's own code expects them. Taken
// before a call of the library and put back after it, however the call ended; the library itself
// still finds the state as the program left it.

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
        asm volatile("fnstcw %0\n\tfnstsw %1\n\tstmxcsr %2"
                     : "=m"(x87Control_), "=m"(x87Status_), "=m"(mxcsr_));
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
        // An exception flag set while the library had it unmasked is pending, and would be raised
        // by the next x87 instruction that waits for one, loading the control word among them. So
        // the flags are cleared first, and the control word and the program's flags are loaded
        // together, with the rest of the x87 environment as it is.
        X87Environment environment;
        asm volatile("fnclex\n\tfnstenv %0" : "=m"(environment));
        environment.control = x87Control_;
        environment.status =
            static_cast<std::uint16_t>((environment.status & ~0xFFu) | (x87Status_ & 0xFFu));
        asm volatile("fldenv %0\n\tldmxcsr %1" : : "m"(environment), "m"(mxcsr_));
#endif
#else
        fesetenv(&environment_);
#endif
    }

private:
#ifdef _WIN32
    // The x87 environment as fnstenv stores it, the control and status words first.
    struct X87Environment {
        std::uint16_t control;
        std::uint16_t unused1;
        std::uint16_t status;
        std::uint16_t unused2;
        std::uint32_t rest[5];
    };

    std::uint16_t x87Control_ = 0;
    std::uint16_t x87Status_ = 0;
    std::uint32_t mxcsr_ = 0;
#else
    fenv_t environment_;
#endif
};

} // namespace zembra::device
