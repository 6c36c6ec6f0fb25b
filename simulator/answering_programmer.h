#pragma once

#include "device/programmer.h"
#include "simulator/recorded_answers.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zembra::simulator {

// The simulator answering as a recording did (ZEMBRA_SIM_ANSWERS): each call, while it is the
// recording's next one (the same entry point and arguments), gets the recorded result and
// stores what the recording shows stored (AGet's value, AGetProgList's count and entries), so
// that a session recorded on a user's board runs again without it. The model runs every call
// too, so that it is ready to take over: the first call that is not the recording's next, or
// comes after its last, is said once on problems, and the model answers it and every call after.
// A call the recording shows did not return is answered by the model.
class AnsweringProgrammer final : public device::Programmer {
public:
    // model must outlive this. source names the recording in the line said ("ZEMBRA_SIM_ANSWERS=
    // FILE").
    AnsweringProgrammer(device::Programmer& model, std::vector<RecordedAnswer> answers,
                        std::string source, std::function<void(const std::string&)> problems);

#define ZEMBRA_DECLARE_OVERRIDE(name, parameters, arguments) std::int32_t name parameters override;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_OVERRIDE)
#undef ZEMBRA_DECLARE_OVERRIDE

    // Whether the calls so far were all the recording's.
    bool inStep() const {
        return inStep_;
    }

private:
    // The recorded answer of this call when it is the recording's next; null, and the model
    // answers from now on, when it is not.
    const trace_line::CallAnswer* next(trace_line::EntryPoint entryPoint,
                                       const std::vector<std::int32_t>& arguments);
    template <typename... Integers>
    std::int32_t integers(trace_line::EntryPoint entryPoint,
                          std::int32_t (device::Programmer::*method)(Integers...),
                          Integers... arguments);

    device::Programmer& model_;
    std::vector<RecordedAnswer> answers_;
    std::string source_;
    std::function<void(const std::string&)> problems_;
    std::size_t next_ = 0;
    bool inStep_ = true;
    std::size_t calls_ = 0;
};

} // namespace zembra::simulator
