#pragma once

#include "window/program_title.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

namespace zembra::testing {

// Names the application as the program names itself, so that its stop boxes carry that title.
inline void nameTheApplicationAsTheProgram() {
    QCoreApplication::setApplicationName(QString::fromStdString(
        window::programTitle(QCoreApplication::applicationFilePath().toStdString())));
}

// The message box shown at the moment, if any.
inline QMessageBox* shownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// While it lives, looks for a shown message box every 10 ms, hands it to seen and closes it with
// a click on OK, so that whatever opened it modally returns.
class BoxCloser {
public:
    explicit BoxCloser(std::function<void(QMessageBox&)> seen) : seen_(std::move(seen)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (QMessageBox* box = shownBox()) {
                seen_(*box);
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        poll_.start(10);
    }

private:
    std::function<void(QMessageBox&)> seen_;
    QTimer poll_;
};

// The stop boxes that a click on the widget showed, each closed with OK: how many, and the text of
// the first.
struct BoxesShown {
    int count = 0;
    QString firstText;
};

inline BoxesShown clickClosingBoxes(QWidget* widget) {
    BoxesShown shown;
    const BoxCloser closer([&shown](QMessageBox& box) {
        if (++shown.count == 1)
            shown.firstText = box.text();
    });
    QTest::mouseClick(widget, Qt::LeftButton);
    return shown;
}

} // namespace zembra::testing
