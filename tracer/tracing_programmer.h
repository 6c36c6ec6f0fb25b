#pragma once

#include "programmer.h"
#include "trace_file.h"

namespace zembra::tracer {

// The thirteen entry points as the tracer answers them: each call is forwarded once to the
// target, with its arguments and result unchanged, and written to the trace. Without a target,
// every call returns 0, stores nothing and is traced as not forwarded.
//
// The call is written before it is forwarded and its line completed afterwards, so a call that
// faults, hangs, throws or ends the process still leaves its name and arguments in the trace.
class TracingProgrammer final : public Programmer {
public:
    // Both must outlive this; target may be null.
    TracingProgrammer(trace_file::TraceFile& trace, Programmer* target)
        : trace_(trace), target_(target) {}

#define ZEMBRA_DECLARE_OVERRIDE(name, parameters, arguments) std::int32_t name parameters override;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_OVERRIDE)
#undef ZEMBRA_DECLARE_OVERRIDE

private:
    template <typename Method> auto traced(const char* name, Method method);

    trace_file::TraceFile& trace_;
    Programmer* target_;
};

} // namespace zembra::tracer
