#pragma once

#include "device/entry_points.h"

namespace zembra::device {

// The programmer library as the commands see it: one method per entry point, with the entry
// point's own name and arguments. The bound library implements it; tests put a fake in its place.
class Programmer {
public:
    virtual ~Programmer() = default;

#define ZEMBRA_DECLARE_METHOD(name, parameters, arguments) virtual std::int32_t name parameters = 0;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_METHOD)
#undef ZEMBRA_DECLARE_METHOD
};

} // namespace zembra::device
