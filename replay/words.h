#pragma once

#include <string_view>
#include <vector>

namespace zembra::replay {

// The words of a piece of a trace line: the runs of characters between blanks and tabs.
std::vector<std::string_view> wordsOf(std::string_view text);

} // namespace zembra::replay
