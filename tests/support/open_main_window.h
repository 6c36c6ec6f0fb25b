#pragma once

#include "qt/main_window_show.h"
#include "qt/maintest.h"

#include <QtTest>

#include <memory>

namespace zembra::testing {

// The main window made for the programmer and shown as the program shows it: as started, its
// outer size applied, and then exposed and active. Null when it was not exposed and active in
// time, for the test to fail on.
inline std::unique_ptr<qt::TForm1> openMainWindow(device::Programmer& programmer) {
    auto form = std::make_unique<qt::TForm1>(programmer);
    qt::showMainWindow(*form);
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

} // namespace zembra::testing
