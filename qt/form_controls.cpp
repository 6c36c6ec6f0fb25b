/*
 * Turns the control table into live widgets: createControl picks the class by the entry's kind,
 * and buildControls names the widget, places it and files it in a map under its table name. The
 * map doubles as the parent lookup during the build, so the table's order matters. Callers get
 * plain pointers; each widget belongs to its Qt parent.
 */
#include "qt/form_controls.h"

#include "window/accessible_name.h"
#include "window/control_table.h"
#include "qt/form_button.h"
#include "qt/form_combo_box.h"
#include "qt/form_label.h"
#include "qt/form_panel.h"
#include "qt/form_spin_edit.h"
#include "window/layout_scaling.h"
#include "window/window_facts.h"
#include "qt/window_font.h"

namespace zembra::qt {

namespace {

QWidget* createControl(const window::Control& entry, QWidget* parent) {
    const QString text = QString::fromStdString(entry.text);
    switch (entry.kind) {
    case window::ControlKind::Label: {
        auto* label = new FormLabel(parent);
        label->setText(text);
        return label;
    }
    case window::ControlKind::Button: {
        auto* button = new FormButton(parent);
        button->setText(text);
        return button;
    }
    case window::ControlKind::Panel:
        return new FormPanel(parent);
    case window::ControlKind::ComboBox:
        return new FormComboBox(entry.items, parent);
    case window::ControlKind::SpinEdit:
        return new FormSpinEdit(entry, parent);
    }
    // A new kind needs its own case above, since buildControls uses the result without a check.
    return nullptr;
}

} // namespace

ControlsByName buildControls(QWidget& clientArea) {
    const window::WindowFacts& facts = window::mainWindow();
    const int zeroHeight = lineHeight(clientArea.font());

    // The empty name stands for the client area during the build, so an entry whose parent is
    // empty lands directly on it.
    ControlsByName controls{{std::string(), &clientArea}};
    for (const window::Control& entry : window::controls()) {
        // A parent must come before its children in the table: at() throws std::out_of_range for a
        // name not yet entered.
        QWidget* control = createControl(entry, controls.at(entry.parent));
        control->setObjectName(QString::fromStdString(entry.name));
        control->setAccessibleName(QString::fromStdString(window::accessibleName(entry)));
        control->setAccessibleDescription(QString::fromStdString(entry.name));
        const window::Rect place = window::scaledPlace(entry.place, zeroHeight, facts);
        control->setGeometry(place.left, place.top, place.width, place.height);
        controls[entry.name] = control;
    }
    controls.erase(std::string());
    const window::Extent extent = window::clientExtent(window::controls(), zeroHeight, facts);
    clientArea.resize(extent.width, extent.height);
    return controls;
}

} // namespace zembra::qt
