#pragma once

#include <optional>
#include <string>

namespace zembra::replay {

struct InputText {
    std::optional<std::string> text; // none when the input can't be read
    std::string problem;             // why not, then
};

// The whole of the file at path, or of standard input for "-".
InputText readInput(const std::string& path);

} // namespace zembra::replay
