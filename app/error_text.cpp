/*
 * Finishes an error message for display, judging only its last byte.
 */
#include "error_text.h"

namespace zembra {

std::string errorBoxText(const std::string& message) {
    // Compared unsigned, so a last byte above 127 still gets the period.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

} // namespace zembra
