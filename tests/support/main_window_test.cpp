/*
 * Gives each test function a newly opened main window on its own recording programmer.
 */
#include "tests/support/main_window_test.h"

#include "tests/support/open_main_window.h"

#include <QtTest>

namespace zembra::testing {

std::unique_ptr<RecordingProgrammer> MainWindowTest::makeProgrammer() {
    return std::make_unique<RecordingProgrammer>();
}

void MainWindowTest::init() {
    // cleanup() has closed the previous window, so none still uses the programmer replaced here.
    programmer_ = makeProgrammer();
    form_ = openMainWindow(*programmer_);
    QVERIFY(form_);
    opened();
}

void MainWindowTest::cleanup() {
    closing();
    form_.reset();
}

} // namespace zembra::testing
