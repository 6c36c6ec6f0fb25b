/*
 * Gives Qt's accessibility layer its own interface for FormComboBox. Once the factory is
 * installed, Qt calls it with a class name and an object, and a null answer leaves the object to
 * Qt's other factories. The interface keeps no state of its own: it reads the combo box's field
 * and list at each request.
 */
#include "qt/form_accessibility.h"

#include "qt/form_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace zembra::qt {

namespace {

// A combo box with its drop-down list and its editable field as its two children, as Qt shows
// one, but named by its accessible name, the setting it chooses; its value is the field's text.
class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(FormComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return combo()->lineEdit()->text();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 2; }

    // The indexes must agree with indexOfChild(): 0 is the list, 1 the field.
    QAccessibleInterface* child(int index) const override {
        // Asking for the list builds it, as opening it does.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // The field is compared first, so a question about it doesn't build the list.
        if (child->object() == combo()->lineEdit())
            return 1;
        if (child->object() == combo()->view())
            return 0;
        return -1;
    }

    // Takes screen coordinates, as rect() does; a point outside the field, such as on the arrow,
    // gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* field = child(1);
        return field && field->rect().contains(x, y) ? field : nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    // Both actions toggle the list: either one closes it when it is open.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the constructor takes nothing but a FormComboBox.
    FormComboBox* combo() const { return static_cast<FormComboBox*>(widget()); }
};

// The interface returned is owned by Qt, which deletes it.
QAccessibleInterface* formAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(FormComboBox::staticMetaObject.className()))
        if (auto* combo = qobject_cast<FormComboBox*>(object))
            return new AccessibleComboBox(combo);
    return nullptr;
}

} // namespace

void installFormAccessibility() {
    // The comma expression gives the static a value, as installFactory() returns none.
    static const bool installed = (QAccessible::installFactory(&formAccessible), true);
    (void)installed;
}

} // namespace zembra::qt
