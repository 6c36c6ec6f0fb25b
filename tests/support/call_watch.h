#pragma once

#include "device/entry_points.h"
#include "device/programmer.h"

#include <string>
#include <vector>

namespace zembra::testing {

// Passes every call on to the library and notes what the library can't tell: each call begun,
// in order, and whether one began while another was still in progress (the library entered
// again from inside its own call).
class CallWatch : public device::Programmer {
public:
    explicit CallWatch(device::Programmer& library) : library_(library) {}

    std::vector<std::string> begun;
    int deepest = 0; // the most calls in progress at once

#define ZEMBRA_WATCHED_ENTRY_POINT(name, parameters, arguments)                                    \
    std::int32_t name parameters override {                                                        \
        const InProgress call(*this, #name);                                                       \
        return library_.name arguments;                                                            \
    }
    ZEMBRA_ENTRY_POINTS(ZEMBRA_WATCHED_ENTRY_POINT)
#undef ZEMBRA_WATCHED_ENTRY_POINT

private:
    struct InProgress {
        CallWatch& watch;
        InProgress(CallWatch& w, const char* name) : watch(w) {
            watch.begun.emplace_back(name);
            if (++watch.depth_ > watch.deepest)
                watch.deepest = watch.depth_;
        }
        ~InProgress() { --watch.depth_; }
    };

    device::Programmer& library_;
    int depth_ = 0;
};

} // namespace zembra::testing
