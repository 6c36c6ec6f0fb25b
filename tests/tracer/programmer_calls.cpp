// Binds the programmer library named first on the command line, the way the program does, then
// makes the calls named after it, one argument each ("QSetPins 85", "AGet", "AGetProgList 6"),
// and prints one line per call with what the caller sees afterwards, as callByLine words it:
//   QSetPins 85 = 1
//   AGet = 1 value 26
//   AGetProgList 6 = 1 count 2 list ... guard G G
// A call that faults is caught as the window catches it, and printed as
//   QSetActiveLED 99 = fault
// before the next call is made. Given --unguarded before the library, the calls are not
// guarded: a fault ends the process inside the call. Given --say-faults first, each fault's
// message goes to standard error, one line each, as the window's box would show it.

#include "device/library_binding.h"
#include "device/library_fault.h"
#include "tests/support/call_by_line.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool sayFaults = argc > 1 && std::strcmp(argv[1], "--say-faults") == 0;
    if (sayFaults) {
        --argc;
        ++argv;
    }
    const bool unguarded = argc > 1 && std::strcmp(argv[1], "--unguarded") == 0;
    if (unguarded) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--say-faults] [--unguarded] LIBRARY [CALL]...\n", argv[0]);
        return 2;
    }
    zembra::device::LibraryBinding::Result bound = zembra::device::LibraryBinding::bind(
        argv[1], unguarded ? zembra::device::CallGuarding::unguarded
                           : zembra::device::CallGuarding::guarded);
    if (!bound.binding) {
        std::printf("not bound: %s\n", bound.error.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        try {
            std::printf("%s = %s\n", argv[i],
                        zembra::testing::callByLine(*bound.binding, argv[i]).c_str());
        } catch (const zembra::device::LibraryFault& fault) {
            std::printf("%s = fault\n", argv[i]);
            if (sayFaults)
                std::fprintf(stderr, "%s\n", fault.what());
        }
    }
    return 0;
}
