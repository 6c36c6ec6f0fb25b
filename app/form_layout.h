#pragma once

#include <string>
#include <vector>

// The main window's layout as plain data, at the design resolution, in the order the controls are
// created. The window is built from it; so could any other front end.
namespace zembra::layout {

enum class ControlKind { Label, Button, Panel, ComboBox, SpinEdit };

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int noTabStop = -1;

struct ControlSpec {
    std::string name;
    ControlKind kind;
    std::string parent;             // empty: the window itself
    Rect place;                     // relative to the parent's client area
    int tabOrder;                   // within the parent; noTabStop for labels
    std::string text;               // caption, or the spin edit's starting text
    std::vector<std::string> items; // combo box items
};

struct WindowSpec {
    std::string caption;
    Rect outer; // screen position and outer size
    std::string fontFamily;
    int fontPixelHeight;
    int designDpi;        // the resolution the layout is stored for
    int designZeroHeight; // the height of "0" in the window's font at that resolution
    int spinMinimum;
    int spinMaximum;
};

const WindowSpec& mainWindow();
const std::vector<ControlSpec>& mainWindowControls();

// The controls that take focus, in the order Tab visits them: the window's tab stops by their
// tab order, a panel's children in its place.
std::vector<std::string> focusChain(const std::vector<ControlSpec>& controls);

} // namespace zembra::layout
