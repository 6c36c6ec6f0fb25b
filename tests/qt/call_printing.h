#pragma once

#include "tests/support/recording_programmer.h"

#include <QByteArray>
#include <QMetaType>
#include <cstring>

Q_DECLARE_METATYPE(zembra::testing::Call)

namespace zembra::testing {

// Lets QCOMPARE print recorded calls when they differ.
inline char* toString(const std::vector<Call>& calls) {
    QByteArray text;
    for (const Call& call : calls)
        text += QByteArray::fromStdString(toString(call)) + "; ";
    return qstrdup(text.constData());
}

} // namespace zembra::testing
