#pragma once

#include "replay/recorded_call.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zembra::replay {

// --junit FILE: the replay as a JUnit XML report, for a CI server to show which call differed:
// one testsuite named by the trace, one testcase per call made, of the class named by the
// trace's file name ("board1_trace"), named by its line and call
// ("3: QShiftByte 165 3", with "round 2, " before it when the session is repeated), a failure for
// each difference from the recording and an error for a call that faulted or did not return.
class JunitReport {
public:
    // Creates FILE at once, so that one that can't be written is refused before any call; none,
    // with problem set, then.
    static std::unique_ptr<JunitReport> create(const std::string& path, std::string suiteName,
                                               std::string& problem);
    ~JunitReport();
    JunitReport(const JunitReport&) = delete;
    JunitReport& operator=(const JunitReport&) = delete;

    // round is 0 when the session is made once.
    void add(int round, const RecordedCall& call, std::int64_t microseconds,
             const std::vector<std::string>& differences);
    void addError(int round, const RecordedCall& call, const std::string& message);
    // A testcase of the trace itself rather than of a call, failed: a line cut short when it
    // was recorded, which --check counts as a difference.
    void addFailure(std::string name, std::string message);
    // Writes the whole report into the file and closes it. False, with problem set, when it
    // could not be written.
    bool write(std::string& problem);

private:
    JunitReport(std::FILE* file, std::string path, std::string suiteName);

    struct Case {
        std::string name;
        std::int64_t microseconds = -1; // -1: the call did not return
        std::vector<std::string> failures;
        std::string error;
    };

    std::FILE* file_;
    std::string path_;
    std::string suiteName_;
    std::vector<Case> cases_;
};

// Text made fit for an XML attribute or element.
std::string xmlEscaped(const std::string& text);

} // namespace zembra::replay
