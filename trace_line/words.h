#pragma once

#include <string_view>

namespace zembra::trace_line {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words of a piece of a trace line, one by one: the runs of characters between blanks and
// tabs.
class Words {
public:
    explicit Words(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}

    // The next word, or an empty one when there is none left.
    std::string_view next() {
        while (next_ != end_ && isBlank(*next_))
            ++next_;
        const char* start = next_;
        while (next_ != end_ && !isBlank(*next_))
            ++next_;
        return std::string_view(start, std::size_t(next_ - start));
    }

    bool atEnd() const {
        for (const char* c = next_; c != end_; ++c)
            if (!isBlank(*c))
                return false;
        return true;
    }

private:
    const char* next_;
    const char* end_;
};

} // namespace zembra::trace_line
