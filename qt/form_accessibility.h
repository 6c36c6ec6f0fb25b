#pragma once

namespace zembra::qt {

// Installs, once, what assistive technology is given for the window's own controls where Qt's
// defaults don't serve: a combo box named by the setting it chooses (Qt names it by its text on
// Linux), its list and its field within it.
void installFormAccessibility();

} // namespace zembra::qt
