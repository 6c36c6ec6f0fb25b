#include "answer_comparer.h"

#include "call_line.h"

namespace zembra::replay {

std::vector<std::string> answerDifferences(std::string_view name, const CallAnswer& expected,
                                           const CallAnswer& got) {
    std::vector<std::string> differences;
    if (expected.result != got.result)
        differences.push_back("expected result " + std::to_string(expected.result) +
                              " got result " + std::to_string(got.result));
    // The stored texts begin with a blank.
    const std::string expectedStored = storedText(name, expected);
    const std::string gotStored = storedText(name, got);
    if (expectedStored != gotStored)
        differences.push_back("expected" + expectedStored + " got" + gotStored);
    return differences;
}

} // namespace zembra::replay
