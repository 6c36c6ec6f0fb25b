/*
 * Supplies the main window's fixed properties as one shared constant.
 */
#include "window/window_facts.h"

namespace zembra::window {

namespace {

WindowFacts mainWindowFacts() {
    WindowFacts facts;
    facts.caption = "ZEMBRA dll example";
    facts.outer = {294, 332, 605, 458};
    facts.fontFamily = "MS Sans Serif";
    facts.fontPixelHeight = 14;
    facts.designDpi = 120;
    facts.designZeroHeight = 16;
    return facts;
}

} // namespace

const WindowFacts& mainWindow() {
    // Built on the first call; later calls return a reference to the same object.
    static const WindowFacts facts = mainWindowFacts();
    return facts;
}

} // namespace zembra::window
