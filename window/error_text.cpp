/*
 * Reads an error's message by rethrowing the stored exception and catching it by type, and
 * completes messages with a period.
 */
#include "window/error_text.h"

namespace zembra::window {

std::string errorBoxText(const std::string& message) {
    // Without the cast, a UTF-8 byte above 127 would be negative where char is signed and wrongly
    // count as at most ".".
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

std::string errorMessage(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
    }
    return std::string();
}

} // namespace zembra::window
