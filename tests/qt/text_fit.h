#pragma once

// Every button caption and combo box item is shown whole: its text fits the control's content
// rectangle, with the style's margins.

#include "qt/maintest.h"

#include <QLineEdit>
#include <QStyleOptionButton>
#include <QtTest>

inline void verifyEveryTextFits(const zembra::qt::TForm1& form) {
    for (auto* button : form.clientArea()->findChildren<zembra::qt::FormButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect content =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(needed <= content.width(), qPrintable(QStringLiteral("%1: %2 > %3")
                                                           .arg(button->objectName())
                                                           .arg(needed)
                                                           .arg(content.width())));
    }
    for (auto* combo : form.clientArea()->findChildren<zembra::qt::FormComboBox*>()) {
        // QLineEdit keeps a 2-pixel margin on each side of its text.
        const int room = combo->lineEdit()->contentsRect().width() - 4;
        for (int i = 0; i < combo->count(); ++i) {
            const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 %2: %3 > %4")
                                                    .arg(combo->objectName(), combo->itemText(i))
                                                    .arg(needed)
                                                    .arg(room)));
        }
    }
}
