#include "window/error_guard.h"

#include "window/error_text.h"

namespace zembra::window {

bool runGuarded(const std::function<void()>& handler,
                const std::function<void(const std::string& boxText)>& showError) {
    std::exception_ptr error;
    try {
        handler();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    // Shown outside the catch, so that the box's own message loop runs with no exception active.
    showError(errorBoxText(errorMessage(error)));
    return false;
}

} // namespace zembra::window
