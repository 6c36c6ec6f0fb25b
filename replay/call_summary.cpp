#include "replay/call_summary.h"

#include <algorithm>

namespace zembra::replay {

void CallSummary::add(EntryPoint entryPoint, std::int64_t microseconds, bool differed) {
    Tally& tally = tallies_[entryPoint];
    ++tally.calls;
    tally.differed += differed ? 1 : 0;
    tally.microseconds += microseconds;
    tally.longest = std::max(tally.longest, microseconds);
}

void CallSummary::write(LineOutput& out) const {
    for (std::size_t i = 0; i < tallies_.size(); ++i) {
        const Tally& tally = tallies_[i];
        if (tally.calls == 0)
            continue;
        out << entryPointName(EntryPoint(i)) << ": " << tally.calls
            << (tally.calls == 1 ? " call, " : " calls, ") << tally.differed << " differed, mean "
            << (tally.microseconds + tally.calls / 2) / tally.calls << "us, longest "
            << tally.longest << "us";
        out.endLine();
    }
}

} // namespace zembra::replay
