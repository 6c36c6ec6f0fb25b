// The tool's start-up: bind the programmer library, then create the window and run the loop.

#include "library_binding.h"
#include "maintest.h"
#include "program_title.h"
#include "start_show_state.h"
#include "zembra_application.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    // The library is bound before anything else exists; without it there is no window.
    zembra::LibraryBinding::Result bound = zembra::LibraryBinding::bind();
    if (!bound.binding) {
        std::fprintf(stderr, "zembra_dll_example: %s\n", bound.error.c_str());
        return 1;
    }

    ZembraApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromStdString(
        zembra::programTitle(QCoreApplication::applicationFilePath().toStdString())));

    TForm1 Form1(*bound.binding);
    showAsStarted(Form1);
    Form1.applyOuterSize();
    return application.exec();
}
