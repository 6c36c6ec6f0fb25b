#include "replay/reply_tolerance.h"

#include "replay/answer_comparer.h"
#include "trace_line/decimal_text.h"
#include "trace_line/entry_point.h"
#include "trace_line/message_text.h"

#include <cstdlib>

namespace zembra::replay {

namespace {

bool leavesAReply(EntryPoint entryPoint) {
    return entryPoint == QGetPinsCall || entryPoint == QShiftByte_OutInCall ||
           entryPoint == QCheckGoButtonCall || entryPoint == QCheckSupplyVoltageCall;
}

// Wider than any difference of two 32-bit values.
constexpr std::int64_t largestAmount = std::int64_t(1) << 33;

} // namespace

std::string ReplyTolerance::text() const {
    return std::string(entryPointName(call)) + "=" + std::to_string(amount) + (percent ? "%" : "");
}

std::int64_t ReplyTolerance::limitFor(std::int32_t expected) const {
    return percent ? std::llabs(std::int64_t(expected)) * amount / 100 : amount;
}

std::optional<ReplyTolerance> parseReplyTolerance(std::string_view text, std::string& problem) {
    const std::size_t equals = text.find('=');
    const auto call = trace_line::entryPointNamed(text.substr(0, equals));
    if (equals == std::string_view::npos || !call) {
        problem = "--tolerance takes CALL=N% or CALL=N, CALL an entry point, not " +
                  trace_line::quotedInput(text);
        return std::nullopt;
    }
    if (!leavesAReply(*call)) {
        problem = "--tolerance " + trace_line::quotedInput(text) + ": " +
                  std::string(entryPointName(*call)) +
                  " leaves no reply for AGet (QGetPins, QShiftByte_OutIn, QCheckGoButton and "
                  "QCheckSupplyVoltage do)";
        return std::nullopt;
    }
    std::string_view amountText = text.substr(equals + 1);
    const bool percent = !amountText.empty() && amountText.back() == '%';
    if (percent)
        amountText.remove_suffix(1);
    const auto amount = trace_line::decimalValue(amountText);
    if (!amount || amountText.front() == '-' || *amount > largestAmount) {
        problem = "--tolerance " + trace_line::quotedInput(text) +
                  ": the difference allowed is a whole number, of percent (N%) or of the value "
                  "itself (N)";
        return std::nullopt;
    }
    return ReplyTolerance{*call, *amount, percent};
}

ReplyTolerances::ReplyTolerances(const std::vector<ReplyTolerance>& tolerances) {
    for (const ReplyTolerance& tolerance : tolerances) {
        byCall_[tolerance.call] = tolerance; // the last one given for a call counts
        empty_ = false;
    }
}

const ReplyTolerance* ReplyTolerances::called(EntryPoint entryPoint) {
    if (leavesAReply(entryPoint)) {
        replier_ = entryPoint;
        return nullptr;
    }
    if (entryPoint != AGetCall)
        return nullptr;
    const std::optional<EntryPoint> replier = replier_;
    replier_.reset();
    return replier && byCall_[*replier] ? &*byCall_[*replier] : nullptr;
}

std::vector<std::string> toleratedDifferences(const ReplyTolerance& tolerance,
                                              const CallAnswer& expected, const CallAnswer& got) {
    if (!expected.value || !got.value)
        return answerDifferences(AGetCall, expected, got);
    CallAnswer within = got;
    within.value = expected.value;
    std::vector<std::string> differences = answerDifferences(AGetCall, expected, within);
    const std::int64_t limit = tolerance.limitFor(*expected.value);
    if (std::llabs(std::int64_t(*got.value) - *expected.value) > limit)
        differences.push_back("expected value " + std::to_string(*expected.value) + " got value " +
                              std::to_string(*got.value) + ", beyond " + tolerance.text() +
                              " (at most " + std::to_string(limit) + " off)");
    return differences;
}

} // namespace zembra::replay
