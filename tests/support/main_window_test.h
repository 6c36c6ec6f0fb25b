#pragma once

#include "qt/maintest.h"
#include "tests/support/recording_programmer.h"

#include <QObject>

#include <memory>

namespace zembra::testing {

// The fixture of a window test: before each test function the main window is opened afresh on
// a fresh recording programmer, shown as the program shows it, and closed after it. QtTest runs
// this class's init() and cleanup() around every test function of a class derived from it.
class MainWindowTest : public QObject {
    Q_OBJECT

protected:
    qt::TForm1* form() const { return form_.get(); }
    RecordingProgrammer* programmer() const { return programmer_.get(); }

    // The programmer the window is opened on; a test of a library that misbehaves makes its own.
    virtual std::unique_ptr<RecordingProgrammer> makeProgrammer();
    // What a test does once the window is open and active, before each test function.
    virtual void opened() {}
    // What a test undoes after each test function, before the window is closed.
    virtual void closing() {}

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<RecordingProgrammer> programmer_;
    std::unique_ptr<qt::TForm1> form_;
};

} // namespace zembra::testing
