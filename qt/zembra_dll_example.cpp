// The tool's start-up: bind the programmer library, then create the window and run the loop.

#include "process/library_path_restart.h"
#include "process/standard_streams.h"
#include "qt/main_window_show.h"
#include "qt/maintest.h"
#include "qt/no_display_exit.h"
#include "qt/runtime_folder.h"
#include "qt/screen_pixels.h"
#include "qt/zembra_application.h"
#include "window/start_up.h"

#include <cstdio>
#include <string>

#ifdef ZEMBRA_BINDS_LIBRARY_BESIDE_IT
#include "device/library_choice.h"
#endif

ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH(zembra::window::programName,
                                             zembra::window::startUpFailureStatus);

int main(int argc, char* argv[]) {
    zembra::process::ensureStandardStreamsOpen();
    // The library is bound before anything else exists; without it there is no window.
#ifdef ZEMBRA_BINDS_LIBRARY_BESIDE_IT
    // The traced copy in traced/: the tracer beside it, which finds the library itself. Only ever
    // by its full path, never a name the working directory could answer.
    const std::string folder = zembra::device::programFolder();
    zembra::window::StartUp started = zembra::window::startUp(
        folder.empty() ? zembra::device::LibraryBinding::Result(
                             nullptr, "cannot tell the program's own folder, where the tracer is")
                       : zembra::device::LibraryBinding::bind(
                             folder + "/" + zembra::device::programmerLibraryName));
#else
    zembra::window::StartUp started = zembra::window::startUp();
#endif
    if (!started.binding) {
        std::fputs(started.failureLine.c_str(), stderr);
        return started.exitStatus;
    }

    // The program reads no command line: the toolkit is given the program's name only, so that
    // its own options (-reverse, -platform, -qwindowgeometry, ...) change nothing.
    std::string programName = zembra::window::programName;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : programName.data(), nullptr};
    zembra::qt::keepToScreenPixels();
    zembra::qt::nameRuntimeFolder();
    zembra::qt::NoDisplayExit noDisplay;
    zembra::qt::ZembraApplication application(toolkitArgc, toolkitArgv);
    noDisplay.opened();

    zembra::qt::TForm1 Form1(*started.binding);
    zembra::qt::showMainWindow(Form1);
    return application.exec();
}
