#pragma once

#include "replay/recorded_call.h"
#include "replay/recorded_calls.h"
#include "trace_line/line_parser.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zembra::replay {

// What a trace may hold at most. Past any of them the input is refused, with one line, as soon
// as the limit is passed and before any call; memory stays bounded whatever the input is (a file
// without line ends, /dev/zero, a stream that never ends).
inline constexpr std::size_t largestInput = std::size_t(128) << 20; // 128 MiB
inline constexpr int mostLines = 10'000'000;
// The tracer's longest line, AGetProgList 65536 with every entry of 8 digits, is about 600 KB.
inline constexpr std::size_t longestLine = std::size_t(1) << 20; // 1 MiB

// How many bad lines are reported one by one; past them, one line tells how many more there
// are.
inline constexpr std::size_t mostProblemsShown = 100;

struct Session {
    RecordedCalls calls; // in the order they were made when recorded
    // One "FILE:LINE: what is wrong" per bad line, or one line saying why the input is refused.
    // When there is any, no call may be made.
    std::vector<std::string> problems;
    // One "FILE:LINE: the line was cut short when it was recorded" per line cut short: it is no
    // call, and the others are made.
    std::vector<std::string> notes;
};

// Reads a trace piece by piece, checking every line, so that all of it is read and checked
// before any call is made. A UTF-8 byte order mark at the start is skipped.
//
// Each call the trace records becomes one call: a line of the simulator's; a line of the tracer's
// written when the call returned, did not return, or was not forwarded; and a tracer's line
// written before forwarding ("CALL ...") only when no line of that call's end follows it (the
// next line of the tracer's that ends a call is for another call, or there is none), which is
// then a call that had not returned when the recording ended. A line that says whose call it is
// (its process and number, call_origin.h) is paired with the other line of that call alone, so
// that the lines of several processes and threads may come in any order; such a call started
// and never ended is added when a new session of its process begins or the input ends. A line
// cut short is never a call: it is noted, and the rest is read.
class SessionReader {
public:
    // fileName is what the problems name the input by.
    SessionReader(std::string fileName, bool withAnswers);

    // Reads the next piece of the input. False once the input is refused: read no further.
    bool read(std::string_view piece);
    // The input has ended.
    Session finish();

private:
    // ended: the line was read up to its line end.
    void readLine(std::string_view line, bool ended);
    void readSegment(std::string_view line);
    void readOwnLine(trace_line::LineKind kind, const trace_line::CallOrigin& origin);
    // Adds the calls started and not ended by the process, or by every process, in order.
    void endPendingOf(std::optional<std::uint32_t> process);
    void noteCut();
    void add(RecordedCall& call);
    void addPending();
    void refuse(std::string problem);

    std::string fileName_;
    bool withAnswers_;
    bool refused_ = false;
    std::size_t bytes_ = 0;
    int lines_ = 0;
    std::string partial_; // the beginning of a line whose end has not been read
    std::size_t problemsNotShown_ = 0;
    trace_line::TracedCall traced_; // the line just read
    RecordedCall parsed_;           // the call it holds
    RecordedCall pending_;          // a started call whose end is still to come
    bool hasPending_ = false;
    // For each thread of each process whose lines say whose call they are (by process and
    // thread), its call started and not yet ended, if active.
    struct RunningCall {
        std::uint32_t process = 0;
        bool active = false;
        std::uint32_t number = 0;
        RecordedCall call;
    };
    std::unordered_map<std::uint64_t, RunningCall> running_;
    std::size_t activeCalls_ = 0;
    int lastCutLine_ = 0; // the last line said to be cut
    Session session_;
};

// The whole of a trace held in text, read as SessionReader reads it.
Session readSession(std::string_view text, const std::string& fileName, bool withAnswers);

} // namespace zembra::replay
