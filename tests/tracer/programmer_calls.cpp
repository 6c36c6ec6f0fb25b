// Binds the programmer library named first on the command line, the way the program does, then
// makes the calls named after it, one argument each ("QSetPins 85", "AGet", "AGetProgList 6"),
// and prints one line per call with what the caller sees afterwards, as callByLine words it:
//   QSetPins 85 = 1
//   AGet = 1 value 26
//   AGetProgList 6 = 1 count 2 list ... guard G G

#include "call_by_line.h"
#include "library_binding.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY [CALL]...\n", argv[0]);
        return 2;
    }
    zembra::LibraryBinding::Result bound = zembra::LibraryBinding::bind(argv[1]);
    if (!bound.binding) {
        std::printf("not bound: %s\n", bound.error.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i)
        std::printf("%s = %s\n", argv[i],
                    zembra::testing::callByLine(*bound.binding, argv[i]).c_str());
    return 0;
}
