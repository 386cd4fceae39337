#pragma once

#include <QString>

// The search fields of the lists (directories, expenses, invoices) start with this text.
constexpr const char* SearchPrompt = "Поиск...";

// A search needs a text the clerk typed: neither empty nor the field's initial prompt.
inline bool IsSearchText(const QString& text) {
    return !text.isEmpty() && text != QString::fromUtf8(SearchPrompt);
}

// "Удалить " + the name in lower case + "?": the question before one entry goes.
inline QString DeleteQuestion(const QString& name) {
    return "Удалить " + name.toLower() + "?";
}
