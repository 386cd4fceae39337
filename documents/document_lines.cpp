/*
 * Helpers every shop document uses: numbering, line sums, totals, the client list, the display
 * text of stored numbers, and writing all lines in one transaction. NumberValue supports the
 * numbering and the check of stored line IDs. FitsAmountColumn guards each number before it is
 * written.
 */
#include "document_lines.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <algorithm>

namespace {

// A whole number written with digits only; -1 for any other text.
qint64 NumberValue(const QString& text) {
    const QString trimmed = text.trimmed();
    // More than 18 characters is refused, which keeps toLongLong within qint64. For example, " 7 "
    // gives 7, while "12a" and "" give -1.
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return -1;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return trimmed.toLongLong();
}

// Whether a number as typed fits the tables' NUMERIC(18,2) columns: at most 16 digits before the
// separator. ParseNumberText reads a longer number as 0, which would store a line unlike the one
// on screen.
bool FitsAmountColumn(const QString& text) {
    // Counts digits up to the first separator, skipping leading zeros and any non-digit
    // characters. For example, "0012,50" counts 2.
    int digits = 0;
    for (const QChar c : text) {
        if (c == u',' || c == u'.' || c == u'/' || c == u'\\')
            break;
        if (c.isDigit() && (digits > 0 || c.digitValue() != 0))
            ++digits;
    }
    return digits <= 16;
}

} // namespace

QString NextDocumentNumber(const std::vector<QString>& storedNumbers) {
    // Stored {"1","2","3"} gives "4", which is free and is returned. Stored {"1","3"} gives "3",
    // which is in use, so the highest number plus one is returned: "4".
    const QString next = QString::number(storedNumbers.size() + 1);
    const bool inUse = std::any_of(storedNumbers.begin(), storedNumbers.end(),
                                   [&](const QString& n) { return n.trimmed() == next; });
    if (!inUse)
        return next;
    qint64 highest = 0;
    // Non-numeric numbers give -1 and so never raise the highest value above 0.
    for (const QString& number : storedNumbers)
        highest = std::max(highest, NumberValue(number));
    return QString::number(highest + 1);
}

QString NextDocumentNumber(Database& db, const QString& listSql, const QString& numberColumn) {
    Query query(db, listSql);
    std::vector<QString> numbers;
    for (const Row& row : query.fetchAll())
        numbers.push_back(row[numberColumn].toText());
    return NextDocumentNumber(numbers);
}

QString LineSumText(const QString& price, const QString& quantity) {
    // The two typed texts are multiplied as Decimal values and then formatted with AmountToText.
    return AmountToText(ParseNumberText(price) * ParseNumberText(quantity));
}

Decimal DocumentLinesTotal(const std::vector<DocumentLine>& lines) {
    Decimal total;
    for (const DocumentLine& line : lines)
        total += ParseNumberText(line.sum);
    return total;
}

QString DocumentTotalLabel(Decimal total) {
    return "Общая сумма: " + AmountToText(total) + " Лей";
}

const QString ClientListSql = "select CLIENT from CLIENTS order by upper(CLIENT)";

std::vector<QString> ClientNames(Database& db) {
    std::vector<QString> names;
    for (const Row& row : Query(db, ClientListSql).fetchAll())
        names.push_back(row["CLIENT"].toText());
    return names;
}

QString StoredNumberText(const Value& value) {
    return value.isNull() ? QString() : AmountToText(value.toDecimal());
}

QString NewestId(Database& db, Transaction& tx, const QString& sql, const Params& params) {
    Query query(db, sql);
    query.setParams(params);
    const std::optional<Row> row = query.first(&tx);
    // Without a row, the ID is the empty string.
    return row ? (*row)["ID"].toText() : QString();
}

std::vector<QString> SaveDocumentLines(Database& db, const DocumentLineWrite& write,
                                       const std::vector<DocumentLine>& lines) {
    Transaction tx(db);
    std::vector<QString> ids;
    for (size_t i = 0; i < lines.size(); ++i) {
        const DocumentLine& line = lines[i];
        const int place = int(i + 1);
        // Only an ID made of digits counts as stored; an empty or other ID is inserted with -1.
        const bool stored = NumberValue(line.id) >= 0;
        const QString& caption = stored ? write.updateCaption : write.insertCaption;
        // The size check runs before the query, so an oversized number is refused with its line
        // place, for example "Строка 3".
        for (const QString* number : {&line.quantity, &line.price, &line.sum})
            if (!FitsAmountColumn(*number))
                throw DocumentSaveError(
                    caption, QString("Строка %1: число слишком велико для документа.").arg(place));
        try {
            Query query(db, write.sql.arg(stored ? line.id.trimmed() : QStringLiteral("-1")));
            query.setParams(write.params(line, place));
            query.execute(&tx);
            // A new line's ID is read inside the same transaction, before the next line is
            // written.
            ids.push_back(stored ? line.id.trimmed() : write.insertedId(db, tx, place));
        } catch (const AppError& e) {
            // The database's refusal, or a number too large for its column.
            throw DocumentSaveError(caption, e.message());
        }
    }
    try {
        tx.commit();
    } catch (const DbError& e) {
        // A failed commit is reported under the insert caption, whichever lines were updates.
        throw DocumentSaveError(write.insertCaption, e.message());
    }
    return ids;
}
