// The tool's start-up: bind the programmer library, then create the window and run the loop.

#include "frame_extents_watch.h"
#include "library_binding.h"
#include "maintest.h"
#include "no_display_exit.h"
#include "program_title.h"
#include "screen_pixels.h"
#include "standard_streams.h"
#include "start_show_state.h"
#include "zembra_application.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    zembra::ensureStandardStreamsOpen();
    // The library is bound before anything else exists; without it there is no window.
    zembra::LibraryBinding::Result bound = zembra::LibraryBinding::bind();
    if (!bound.binding) {
        std::fprintf(stderr, "zembra_dll_example: %s\n", bound.error.c_str());
        return 1;
    }

    // The program reads no command line: the toolkit is given the program's name only, so that
    // its own options (-reverse, -platform, -qwindowgeometry, ...) change nothing.
    char programName[] = "zembra_dll_example";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    keepToScreenPixels();
    NoDisplayExit noDisplay;
    ZembraApplication application(toolkitArgc, toolkitArgv);
    noDisplay.opened();
    QCoreApplication::setApplicationName(QString::fromStdString(
        zembra::programTitle(QCoreApplication::applicationFilePath().toStdString())));

    TForm1 Form1(*bound.binding);
    showAsStarted(Form1);
    Form1.applyOuterSize();
    // A window manager adds its frame only once the window is mapped; the outer size is given
    // again as soon as the frame is known (the watch belongs to the window).
    new FrameExtentsWatch(Form1, [&Form1] { Form1.applyOuterSize(); });
    return application.exec();
}
