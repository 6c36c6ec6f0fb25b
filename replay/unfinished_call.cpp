#include "unfinished_call.h"

#include <cstdio>

namespace zembra::replay {

namespace {

// Never destroyed, so that it is still there when the exit handler runs: made after the handler
// was registered, a static object would be gone by then.
std::string& description() {
    static std::string* const text = new std::string;
    return *text;
}

} // namespace

UnfinishedCall::UnfinishedCall(std::string text) {
    description() = std::move(text);
}

UnfinishedCall::~UnfinishedCall() {
    description().clear();
}

extern "C" void reportUnfinishedCall() {
    if (!description().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", description().c_str());
        std::fflush(stderr);
    }
}

} // namespace zembra::replay
