/*
 * Splits text at blanks and tabs into views that point into it, so the text must outlive them.
 */
#include "words.h"

namespace zembra::replay {

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        start = text.find_first_not_of(" \t", start);
        if (start == std::string_view::npos)
            return words;
        const std::size_t end = text.find_first_of(" \t", start);
        // For "a b", end is 1, then npos, which takes the rest.
        words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return words;
        start = end;
    }
}

} // namespace zembra::replay
