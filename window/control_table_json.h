#pragma once

#include <string>

namespace zembra::window {

// The control table, the focus chain and the window's facts as one JSON document, for scripts
// that can't link this library. Each button also gives its entry point and the call its first
// click on a freshly opened window makes, as the traces write it (e.g. "QSetPins 85").
std::string controlTableJson();

} // namespace zembra::window
