#pragma once

#include <string>
#include <type_traits>

namespace zembra::device {

// A call written as text, as the traces show it: the entry point's name, then each integer
// argument in decimal, all separated by single blanks. Pointer arguments are left out.
template <typename... Arguments> std::string callText(const char* name, Arguments... arguments) {
    std::string text = name;
    [[maybe_unused]] const auto append = [&text](auto argument) {
        if constexpr (!std::is_pointer_v<decltype(argument)>) {
            text += ' ';
            text += std::to_string(argument);
        }
    };
    (append(arguments), ...);
    return text;
}

} // namespace zembra::device
