/*
 * Turns document lines into print entries numbered from 1, and formats dates the way the printouts
 * show them.
 */
#include "document_print.h"

#include <array>

std::vector<DocumentPrintEntry> DocumentPrintEntries(const std::vector<DocumentLine>& lines,
                                                     bool codeFirst) {
    std::vector<DocumentPrintEntry> entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        const DocumentLine& line = lines[i];
        // The place is the 1-based position as text; the name and code are joined with one space.
        entries.push_back({QString::number(i + 1),
                           codeFirst ? line.code + " " + line.name : line.name + " " + line.code,
                           line.unit, line.quantity, line.price, line.sum});
    }
    return entries;
}

QString ShortDateText(const QDate& date) {
    return date.toString("dd.MM.yyyy");
}

QString LatvianLongDate(const QString& shortDate) {
    static const std::array<QString, 12> Months = {
        "janvari", "februari", "marta",     "aprili",  "maija",    "junija",
        "julija",  "augusta",  "septembri", "oktobri", "novembri", "decembri",
    };
    // Parsing the text checks its form. Text that does not parse is returned unchanged.
    const QDate date = QDate::fromString(shortDate, "dd.MM.yyyy");
    if (!date.isValid())
        return shortDate;
    // The year comes from characters 6–9 and the day from the first two; the month index picks the
    // name. For example, "17.12.2023" gives "2023. gada 17. decembri".
    return shortDate.mid(6, 4) + ". gada " + shortDate.left(2) + ". " +
           Months[size_t(date.month() - 1)];
}
