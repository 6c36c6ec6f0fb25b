#pragma once

#include <string>

namespace zembra::process {

// A path given by a person taken as meant: a relative one made full against the working
// directory now, rather than left to a loader's search. The path itself when that fails.
std::string fullPath(const std::string& path);

} // namespace zembra::process
