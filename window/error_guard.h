#pragma once

#include <functional>
#include <string>

namespace zembra::window {

// Runs a click handler so that nothing it throws escapes into the toolkit's event loop: an error
// is handed to showError with the error box's text (see errorBoxText), and the window goes on.
// Returns whether the handler finished without an error.
bool runGuarded(const std::function<void()>& handler,
                const std::function<void(const std::string& boxText)>& showError);

} // namespace zembra::window
