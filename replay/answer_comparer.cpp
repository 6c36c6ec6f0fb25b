#include "replay/answer_comparer.h"

#include "trace_line/line_text.h"

namespace zembra::replay {

std::vector<std::string> answerDifferences(EntryPoint entryPoint, const CallAnswer& expected,
                                           const CallAnswer& got) {
    std::vector<std::string> differences;
    if (expected == got)
        return differences;
    if (expected.result != got.result)
        differences.push_back("expected result " + std::to_string(expected.result) +
                              " got result " + std::to_string(got.result));
    // The stored texts begin with a blank.
    const std::string expectedStored = trace_line::storedText(entryPoint, expected);
    const std::string gotStored = trace_line::storedText(entryPoint, got);
    if (expectedStored != gotStored)
        differences.push_back("expected" + expectedStored + " got" + gotStored);
    return differences;
}

} // namespace zembra::replay
