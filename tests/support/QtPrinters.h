#pragma once

#include "support/CaseText.h"

#include <QColor>
#include <QString>

#include <ostream>

// Qt values printed readably in failures and in the names of table cases.
// GoogleTest builds one printer per type for the whole test program, so either
// every test file of a program includes this header or none does: a printer
// seen by one file only may lose to another file's byte dump at link time.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << casetext::quoted(text);
}

inline void PrintTo(const QColor &color, std::ostream *os)
{
    *os << color.name(QColor::HexArgb).toStdString();
}
