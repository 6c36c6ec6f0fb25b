#pragma once

#include <stdexcept>

namespace zembra::replay {

// AGetProgList wrote past the capacity it was given, into the guard behind the list. The message
// names the entry point and how far it wrote.
class ListOverrun : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zembra::replay
