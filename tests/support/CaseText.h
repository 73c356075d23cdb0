#pragma once

#include <QString>

#include <string>

// Texts in the printed parameter of a table case: quoted and kept on one line,
// since the printed value also becomes the case's name in the test list.
namespace casetext {

inline std::string quoted(const QString &text)
{
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

inline std::string quoted(const char16_t *text)
{
    return text ? quoted(QString::fromUtf16(text)) : std::string("null");
}

inline std::string quoted(const char *text)
{
    return text ? quoted(QString::fromUtf8(text)) : std::string("null");
}

} // namespace casetext
