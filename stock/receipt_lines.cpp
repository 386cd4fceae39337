/*
 * Shared helpers for the grid's line array: counting present lines, cleaning cells, and the column
 * titles.
 */
#include "stock/receipt_lines.h"

int PresentLineCount(const std::vector<ReceiptLine>& lines) {
    int n = 0;
    // Counting stops at the first empty code cell, even when later lines are filled.
    while (n < static_cast<int>(lines.size()) && !lines[n][ColCode].isEmpty())
        ++n;
    return n;
}

ReceiptLine CleanReceiptLine(const ReceiptLine& line) {
    ReceiptLine clean;
    for (int c = 0; c < ReceiptColumnCount; ++c) {
        QString text = line[c];
        for (QChar& ch : text)
            if (ch == '\r' || ch == '\n' || ch == '\t')
                ch = ' ';
        // Characters are replaced before trimming: "AB\r\n" becomes "AB  " and then "AB".
        clean[c] = text.trimmed();
    }
    return clean;
}

const QStringList& ReceiptColumnTitles() {
    // Built once on the first call; the 15 titles follow the ReceiptColumn order.
    static const QStringList titles = {
        "Артикул", "Наименование", "Производитель", "Доп.инфо",       "Полка",
        "Колич.",  "Закуп.цена",   "Прод.цена",     "Сумма поставки", "Примечание",
        "Файлы",   "Штрихкод",     "Склад",         "Наличие",        "Группа/Подгруппа"};
    return titles;
}
