#pragma once

#include "qt/form_controls.h"

#include <stdexcept>
#include <string>

namespace zembra::qt {

// The control of that name, of the kind the caller takes it for. A table that lacks it, or holds
// it as another kind, is a fault of the build, reported at once rather than left to crash later.
template <typename Control>
Control* namedControl(const ControlsByName& controls, const std::string& name) {
    const auto found = controls.find(name);
    if (found == controls.end())
        throw std::logic_error("the window has no control named " + name);
    auto* control = qobject_cast<Control*>(found->second);
    if (!control)
        throw std::logic_error(name + " is not a " + Control::staticMetaObject.className());
    return control;
}

} // namespace zembra::qt
