/*
 * Completes typed text by a linear, case-blind prefix search over the items; without a match it
 * ends like any other edit.
 */
#include "window/combo_completion.h"

namespace zembra::window {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool beginsWithIgnoringCase(const std::string& item, const std::string& start) {
    // Keeps the loop below from indexing past the end of a shorter item.
    if (start.size() > item.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (asciiLower(item[i]) != asciiLower(start[i]))
            return false;
    return true;
}

} // namespace

ComboField afterTyping(const std::vector<std::string>& items, const std::string& text) {
    // An empty text begins every item and would otherwise select the first one.
    if (!text.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!beginsWithIgnoringCase(items[i], text))
                continue;
            // With "Mode 1" and "Mode 3", typing "mode" gives index 0, the text "mode 1" and a
            // highlight of 2 characters from position 4.
            const std::string remainder = items[i].substr(text.size());
            return {std::int32_t(i), text + remainder, text.size(), remainder.size()};
        }
    }
    return afterOtherEdit(text);
}

ComboField afterOtherEdit(const std::string& text) {
    return {-1, text, text.size(), 0};
}

} // namespace zembra::window
