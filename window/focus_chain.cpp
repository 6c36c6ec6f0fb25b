/*
 * Walks the controls depth first by parent name, starting at the window's empty name, and collects
 * the tab stops of each level.
 */
#include "window/focus_chain.h"

#include <algorithm>

namespace zembra::window {

namespace {

void appendTabStops(const std::vector<Control>& controls, const std::string& parent,
                    std::vector<std::string>& chain) {
    std::vector<const Control*> stops;
    for (const Control& control : controls)
        if (control.parent == parent && control.tabOrder != noTabStop)
            stops.push_back(&control);
    // Stable, so that controls with equal tab orders keep their order in the table.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    for (const Control* control : stops) {
        // The panel's own name is not added: after Button6 (5) comes Panel1 (6), so the next stop
        // is Button7. The recursion ends only if no panel lies within itself.
        if (control->kind == ControlKind::Panel)
            appendTabStops(controls, control->name, chain);
        else
            chain.push_back(control->name);
    }
}

} // namespace

std::vector<std::string> focusChain(const std::vector<Control>& controls) {
    std::vector<std::string> chain;
    appendTabStops(controls, "", chain);
    return chain;
}

std::string firstFocus(const std::vector<Control>& controls) {
    const std::vector<std::string> chain = focusChain(controls);
    return chain.empty() ? std::string() : chain.front();
}

} // namespace zembra::window
