#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How a combo box's editable field completes what is typed. Texts are UTF-8; case is ignored for
// ASCII letters only (the items are ASCII), so wherever a part is highlighted, byte positions are
// also character positions.
namespace zembra::window {

// The field after an edit.
struct ComboField {
    std::int32_t selectedIndex; // -1 when no item is selected
    std::string text;
    // The highlighted part; highlightLength 0 when nothing is highlighted, and the caret then
    // stays where the edit left it.
    std::size_t highlightStart;
    std::size_t highlightLength;

    bool operator==(const ComboField& other) const {
        return selectedIndex == other.selectedIndex && text == other.text &&
               highlightStart == other.highlightStart && highlightLength == other.highlightLength;
    }
};

// The field after a character was typed, given its whole text now. When the text is the beginning
// of an item, case ignored, the first such item is selected and its remaining characters are
// appended and highlighted; the typed part keeps the user's case. Otherwise no item is selected
// and the text stays.
ComboField afterTyping(const std::vector<std::string>& items, const std::string& text);

// The field after any other change of its text (Backspace, Delete, cut, paste, undo): no item is
// selected and the text stays; nothing is completed.
ComboField afterOtherEdit(const std::string& text);

} // namespace zembra::window
