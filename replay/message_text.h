#pragma once

#include "trace_line/message_text.h"

namespace zembra::replay {

// The replay's messages show input as the reader of trace lines does.
using trace_line::quotedInput;
using trace_line::shownPath;
using trace_line::shownPathBytes;
using trace_line::shownWordBytes;

} // namespace zembra::replay
