#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable test output for texts and lists of texts (GoogleTest would print their bytes).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{" << texts.join(", ").toStdString() << "}";
}
