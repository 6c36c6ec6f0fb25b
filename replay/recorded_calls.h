#pragma once

#include "replay/recorded_call.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace zembra::replay {

// The calls of a trace, kept compactly in the order they are added: a few 32-bit words each
// (one for a call without arguments or answer, its line counted from the last call's, and one
// more for its start, counted from the last start), in storage that grows by blocks, never by
// copying all of it. A recorded answer adds a word for its result and for each value stored,
// and an AGetProgList answer one per entry and one per 32 entries.
class RecordedCalls {
public:
    void add(const RecordedCall& call);
    std::size_t size() const { return size_; }

    // Reads the calls back, in order.
    class Reader {
    public:
        explicit Reader(const RecordedCalls& calls) : words_(calls.words_) {}
        // The next call into call, reusing its storage; false after the last.
        bool next(RecordedCall& call);

    private:
        const std::deque<std::int32_t>& words_;
        std::size_t next_ = 0;
        int lastLine_ = 0;
        std::int64_t lastStart_ = 0;
    };

private:
    std::deque<std::int32_t> words_;
    std::size_t size_ = 0;
    int lastLine_ = 0;           // the line of the call added last
    std::int64_t lastStart_ = 0; // the start of the last call added that has one
};

} // namespace zembra::replay
