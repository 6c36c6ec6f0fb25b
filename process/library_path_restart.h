#pragma once

// Starting the program again without the empty and relative entries of LD_LIBRARY_PATH (Linux).
//
// The loader takes such an entry against the working directory, for every library it loads: the
// program's own (Qt, the C++ runtime) before main(), the toolkit's plugins and their libraries
// later, and the libraries the programmer library needs. The search path is read once, when the
// process starts, so the only way to take them out is a new start. A program that says
//
//     ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH("zembra_replay", badInput);
//
// at namespace scope in its main file checks LD_LIBRARY_PATH before any library's initialisation
// has run (from the executable's .preinit_array, which the loader calls first). When it holds
// empty or relative entries, the program names them in one line on standard error and starts
// again (/proc/self/exe, the same arguments), with LD_LIBRARY_PATH holding its full entries only.
// The new start is marked in the environment, and the mark is taken out again at once: a program
// started again that still finds such entries does not start a third time but gives one line and
// ends with the status given. Nothing is done on other systems.

namespace zembra::process {

void restartWithoutRelativeLibraryPath(const char* programName, int refusalStatus, char** argv,
                                       char** environment);

} // namespace zembra::process

#ifdef __linux__
#define ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH(programName, refusalStatus)                   \
    static void zembraRestartWithoutRelativeLibraryPath(int, char** argv, char** environment) {    \
        zembra::process::restartWithoutRelativeLibraryPath(programName, refusalStatus, argv,       \
                                                           environment);                           \
    }                                                                                              \
    [[gnu::section(".preinit_array"), gnu::used]] static void (*zembraRestartAtStart)(             \
        int, char**, char**) = zembraRestartWithoutRelativeLibraryPath
#else
#define ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH(programName, refusalStatus)                   \
    static_assert(true, "nothing to do")
#endif
