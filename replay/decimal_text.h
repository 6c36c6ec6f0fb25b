#pragma once

#include "trace_line/decimal_text.h"

namespace zembra::replay {

// The replay reads numbers as the reader of trace lines does.
using trace_line::decimalValue;

} // namespace zembra::replay
