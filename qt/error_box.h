#pragma once

class QString;
class QWidget;

namespace zembra::qt {

// Shows an error in a modal stop box with one OK button, titled with the application's name, and
// returns once it is closed.
void showErrorBox(QWidget* parent, const QString& text);

} // namespace zembra::qt
