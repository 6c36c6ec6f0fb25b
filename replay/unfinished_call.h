#pragma once

#include <string>

namespace zembra::replay {

// Marks the call being made, for as long as this object lives, so that a library that ends the
// process inside the call (calling exit) still leaves word of which call it was:
// reportUnfinishedCall, registered with std::atexit, writes the description on standard error.
class UnfinishedCall {
public:
    explicit UnfinishedCall(std::string description);
    ~UnfinishedCall();

    UnfinishedCall(const UnfinishedCall&) = delete;
    UnfinishedCall& operator=(const UnfinishedCall&) = delete;
};

extern "C" void reportUnfinishedCall();

} // namespace zembra::replay
