#pragma once

// The processor state that the program's own code relies on and that a library may leave changed:
// the direction flag, which compiled code assumes clear, and the floating-point environment, as
// fesetenv() puts it back: the x87 control word and exception flags and MXCSR on x86 (on Linux
// and on Windows alike), the whole environment elsewhere. Taken before a call of the library and
// put back after it, however the call ended; the library itself still finds the state as the
// program left it.

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#include <fenv.h>
#endif

namespace zembra::device {

class ProcessorState {
public:
    // The state as it is now.
    ProcessorState() {
#if defined(__i386__) || defined(__x86_64__)
        read(x87Control_, x87Status_, mxcsr_);
#else
        fegetenv(&environment_);
#endif
    }

    // Puts it back, and clears the direction flag. Reading the three words is cheap, loading the
    // x87 environment is not, so that is done only when they differ.
    void restore() const {
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("cld" ::: "memory");
        std::uint16_t x87Control = 0;
        std::uint16_t x87Status = 0;
        std::uint32_t mxcsr = 0;
        read(x87Control, x87Status, mxcsr);
        if (x87Control != x87Control_ || ((x87Status ^ x87Status_) & x87Flags) != 0 ||
            mxcsr != mxcsr_)
            reload();
#else
        fesetenv(&environment_);
#endif
    }

private:
#if defined(__i386__) || defined(__x86_64__)
    // The x87 status word's exception flags, stack fault and error summary.
    static constexpr std::uint16_t x87Flags = 0xFF;

    // The x87 environment as fnstenv stores it, the control and status words first.
    struct X87Environment {
        std::uint16_t control;
        std::uint16_t unused1;
        std::uint16_t status;
        std::uint16_t unused2;
        std::uint32_t rest[5];
    };

    static void read(std::uint16_t& x87Control, std::uint16_t& x87Status, std::uint32_t& mxcsr) {
        asm volatile("fnstcw %0\n\tfnstsw %1\n\tstmxcsr %2"
                     : "=m"(x87Control), "=m"(x87Status), "=m"(mxcsr));
    }

    // An exception flag set while the library had it unmasked is pending, and would be raised by
    // the next x87 instruction that waits for one, loading the control word among them. So the
    // flags are cleared first, and the control word and the program's flags loaded together, the
    // rest of the x87 environment (its register stack) as it is.
    void reload() const {
        X87Environment environment;
        asm volatile("fnclex\n\tfnstenv %0" : "=m"(environment));
        environment.control = x87Control_;
        environment.status =
            static_cast<std::uint16_t>((environment.status & ~x87Flags) | (x87Status_ & x87Flags));
        asm volatile("fldenv %0\n\tldmxcsr %1" : : "m"(environment), "m"(mxcsr_));
    }

    std::uint16_t x87Control_ = 0;
    std::uint16_t x87Status_ = 0;
    std::uint32_t mxcsr_ = 0;
#else
    fenv_t environment_;
#endif
};

} // namespace zembra::device
