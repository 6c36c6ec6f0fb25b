// Completion in a combo box's field, driven keystroke by keystroke as a front end does: a typed
// character replaces the highlighted part (or is appended), Backspace deletes the highlighted
// part (or the last character).

#include "window/combo_completion.h"
#include "window/control_table.h"

#include <gtest/gtest.h>

namespace zembra::window {
namespace {

class Field {
public:
    explicit Field(const std::string& combo)
        : items_(control(combo).items), state_(afterOtherEdit("")) {}

    // Returns the selection index after each key; '\b' is Backspace.
    std::vector<std::int32_t> keys(const std::string& pressed) {
        std::vector<std::int32_t> indexes;
        for (char key : pressed) {
            std::string text = state_.text.substr(0, typedEnd());
            if (key == '\b') {
                if (state_.highlightLength == 0 && !text.empty())
                    text.pop_back();
                state_ = afterOtherEdit(text);
            } else {
                state_ = afterTyping(items_, text + key);
            }
            indexes.push_back(state_.selectedIndex);
        }
        return indexes;
    }

    const ComboField& state() const { return state_; }
    std::string highlighted() const {
        return state_.text.substr(state_.highlightStart, state_.highlightLength);
    }

private:
    std::size_t typedEnd() const {
        return state_.highlightLength ? state_.highlightStart : state_.text.size();
    }

    std::vector<std::string> items_;
    ComboField state_;
};

struct TypingCase {
    const char* combo;
    const char* keys;
    std::vector<std::int32_t> indexes; // after each key
    const char* text;
    const char* highlighted;
};

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.combo << " keys ";
    for (const char* key = c.keys; *key; ++key)
        *out << (*key == '\b' ? std::string("<Backspace>") : std::string(1, *key));
}

class ComboTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(ComboTyping, CompletesAtEveryKeystrokeKeepingTheTypedCase) {
    const TypingCase& c = GetParam();
    Field field(c.combo);
    EXPECT_EQ(field.keys(c.keys), c.indexes);
    EXPECT_EQ(field.state().text, c.text);
    EXPECT_EQ(field.highlighted(), c.highlighted);
    if (*c.highlighted) {
        EXPECT_EQ(field.state().highlightStart + field.state().highlightLength,
                  field.state().text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboTyping,
    ::testing::Values(
        TypingCase{"ComboBox1", "d - l", {0, 0, 0, 0, 1}, "d - low", "ow"},
        TypingCase{"ComboBox1", "D - H", {0, 0, 0, 0, 0}, "D - HiZ", "iZ"},
        TypingCase{"ComboBox1", "d - hig", {0, 0, 0, 0, 0, 0, 2}, "d - high", "h"},
        TypingCase{"ComboBox1", "q", {-1}, "q", ""}, // no item
        TypingCase{"ComboBox1", "d - x", {0, 0, 0, 0, -1}, "d - x", ""},
        TypingCase{"ComboBox6", "pp", {2, -1}, "pp", ""}, // past a whole item
        TypingCase{"ComboBox5", "mode 3", {0, 0, 0, 0, 0, 1}, "mode 3", ""},
        TypingCase{"ComboBox6", "i", {3}, "i", ""},           // a one-letter item
        TypingCase{"ComboBox5", "m", {0}, "mode 1", "ode 1"}, // the first of two
        // Backspace removes the highlighted part and selects nothing; typing completes again.
        TypingCase{"ComboBox1", "d\b", {0, -1}, "d", ""},
        TypingCase{"ComboBox1", "d\b\b", {0, -1, -1}, "", ""},
        TypingCase{"ComboBox1", "d - l\b\bh", {0, 0, 0, 0, 1, -1, -1, 0}, "d - hiZ", "iZ"},
        TypingCase{"ComboBox1", "d - x\bl", {0, 0, 0, 0, -1, -1, 1}, "d - low", "ow"}));

TEST(ComboCompletion, OnlyTypingCompletes) {
    const std::vector<std::string> items = control("ComboBox1").items;
    // The same text arriving by paste or undo selects nothing and is left as it is.
    EXPECT_EQ(afterOtherEdit("d - l"), (ComboField{-1, "d - l", 5, 0}));
    EXPECT_EQ(afterTyping(items, "d - l"), (ComboField{1, "d - low", 5, 2}));
    // A whole item typed selects it with nothing left to highlight; an empty field selects none.
    EXPECT_EQ(afterTyping(items, "D - HIGH"), (ComboField{2, "D - HIGH", 8, 0}));
    EXPECT_EQ(afterTyping(items, ""), (ComboField{-1, "", 0, 0}));
    EXPECT_EQ(afterTyping({}, "d"), (ComboField{-1, "d", 1, 0}));
}

} // namespace
} // namespace zembra::window
