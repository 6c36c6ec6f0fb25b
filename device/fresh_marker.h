#pragma once

#include <cstdint>

namespace zembra::device {

// A value drawn afresh for each call and put where a programmer library may store an answer:
// whatever still holds it after the call counts as not stored. Being new and unpredictable each
// time, no value a library stores on purpose passes for it but by a chance of one in 2^32.
std::uint32_t freshMarker();

} // namespace zembra::device
