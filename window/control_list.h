#pragma once

#include <cstddef>

// The main window's 25 controls, named once, in the order of the window class's fields. The
// control table and each front end's TForm1 fields are made from this list; the table and each
// front end's written-out ButtonNClick handlers are checked against it as they compile.
//
// X(kind, name), kind one of Label, Button, Panel, ComboBox, SpinEdit
#define ZEMBRA_FORM_CONTROLS(X)                                                                    \
    X(Button, Button1)                                                                             \
    X(Button, Button2)                                                                             \
    X(Button, Button3)                                                                             \
    X(Button, Button4)                                                                             \
    X(Button, Button5)                                                                             \
    X(Label, Label1)                                                                               \
    X(Button, Button6)                                                                             \
    X(Panel, Panel1)                                                                               \
    X(Button, Button7)                                                                             \
    X(ComboBox, ComboBox1)                                                                         \
    X(ComboBox, ComboBox2)                                                                         \
    X(ComboBox, ComboBox3)                                                                         \
    X(ComboBox, ComboBox4)                                                                         \
    X(Button, Button8)                                                                             \
    X(Panel, Panel2)                                                                               \
    X(SpinEdit, SpinEdit1)                                                                         \
    X(Button, Button9)                                                                             \
    X(ComboBox, ComboBox5)                                                                         \
    X(ComboBox, ComboBox6)                                                                         \
    X(Button, Button10)                                                                            \
    X(Label, Label2)                                                                               \
    X(Button, Button11)                                                                            \
    X(Button, Button12)                                                                            \
    X(Button, Button13)                                                                            \
    X(Label, Label3)

namespace zembra::window {

enum class ControlKind { Label, Button, Panel, ComboBox, SpinEdit };

// A control of the list, by its place in it.
enum class ControlId {
#define ZEMBRA_CONTROL_ID(kind, name) name,
    ZEMBRA_FORM_CONTROLS(ZEMBRA_CONTROL_ID)
#undef ZEMBRA_CONTROL_ID
};

struct ListedControl {
    ControlKind kind;
    const char* name;
};

inline constexpr ListedControl listedControls[] = {
#define ZEMBRA_LISTED_CONTROL(kind, name) {ControlKind::kind, #name},
    ZEMBRA_FORM_CONTROLS(ZEMBRA_LISTED_CONTROL)
#undef ZEMBRA_LISTED_CONTROL
};

inline constexpr int listedControlCount = sizeof(listedControls) / sizeof(listedControls[0]);

// A control's name that carries its kind, so that what takes a combo box can't be given a label.
template <ControlKind kind> struct ControlName {
    ControlId id;

    constexpr const char* text() const { return listedControls[int(id)].name; }
};

// Each control's name, e.g. names::ComboBox5.
namespace names {
#define ZEMBRA_CONTROL_NAME(kind, name)                                                            \
    inline constexpr ControlName<ControlKind::kind> name{ControlId::name};
ZEMBRA_FORM_CONTROLS(ZEMBRA_CONTROL_NAME)
#undef ZEMBRA_CONTROL_NAME
} // namespace names

// Whether the rows name every button of the list exactly once: a front end's table of click
// handlers, each row naming its button, is checked with it as it compiles.
template <typename Row, std::size_t count>
constexpr bool namesEveryButtonOnce(const Row (&rows)[count]) {
    std::size_t buttons = 0;
    for (int id = 0; id < listedControlCount; ++id) {
        if (listedControls[id].kind != ControlKind::Button)
            continue;
        ++buttons;
        int found = 0;
        for (const Row& row : rows)
            if (int(row.button.id) == id)
                ++found;
        if (found != 1)
            return false;
    }
    return buttons == count;
}

} // namespace zembra::window
