#include "sales_receipt.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <algorithm>

namespace {

const QString LoadSql =
    "SELECT * FROM CHECKS where (:Name_param1=DATECHECK) and (:Name_param2=upper(NUMCHECK)) and "
    "(:Name_param3=upper(PRODAVEC))";

// The stored line's ID goes into the statement text in place of -1.
const QString WriteSql =
    "execute procedure PROCCHECKS(%1,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12,:Name_param13,:Name_param14,:Name_param15,:Name_param16,"
    ":Name_param17)";

// A whole number written with digits only; -1 for any other text.
qint64 NumberValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return -1;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return trimmed.toLongLong();
}

QString NumberText(const Value& value) {
    return value.isNull() ? QString() : AmountToText(value.toDecimal());
}

// The line just inserted at `place` of the receipt: the procedure returns no ID, and the newest
// row of that receipt and place is the one this transaction wrote.
QString InsertedId(Database& db, Transaction& tx, const SalesReceiptHeader& header, int place) {
    Query query(db, "select max(ID) as ID from CHECKS where DATECHECK = :Name_param1 and "
                    "NUMCHECK = :Name_param2 and PRODAVEC = :Name_param3 and NUMROW = "
                    ":Name_param4");
    query.setParams({{"Name_param1", header.date},
                     {"Name_param2", header.number},
                     {"Name_param3", header.seller},
                     {"Name_param4", place}});
    const std::optional<Row> row = query.first(&tx);
    return row ? (*row)["ID"].toText() : QString();
}

} // namespace

const QString ReceiptListSql = "SELECT DATECHECK,NUMCHECK,PRODAVEC,sum(suma) as suma FROM CHECKS "
                               "group by DATECHECK,NUMCHECK,PRODAVEC";

QString NextReceiptNumber(const std::vector<QString>& storedNumbers) {
    const QString next = QString::number(storedNumbers.size() + 1);
    const bool inUse = std::any_of(storedNumbers.begin(), storedNumbers.end(),
                                   [&](const QString& n) { return n.trimmed() == next; });
    if (!inUse)
        return next;
    qint64 highest = 0;
    for (const QString& number : storedNumbers)
        highest = std::max(highest, NumberValue(number));
    return QString::number(highest + 1);
}

QString NextReceiptNumber(Database& db) {
    Query query(db, ReceiptListSql);
    std::vector<QString> numbers;
    for (const Row& row : query.fetchAll())
        numbers.push_back(row["NUMCHECK"].toText());
    return NextReceiptNumber(numbers);
}

QString LineSumText(const QString& price, const QString& quantity) {
    return AmountToText(ParseNumberText(price) * ParseNumberText(quantity));
}

Decimal ReceiptTotal(const std::vector<SalesReceiptLine>& lines) {
    Decimal total;
    for (const SalesReceiptLine& line : lines)
        total += ParseNumberText(line.sum);
    return total;
}

QString ReceiptTotalLabel(Decimal total) {
    return "Общая сумма: " + AmountToText(total) + " Лей";
}

StoredReceipt LoadReceipt(Database& db, const ReceiptKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.seller.toUpper()}});
    StoredReceipt receipt;
    for (const Row& row : query.fetchAll()) {
        if (receipt.lines.empty()) {
            SalesReceiptHeader& h = receipt.header;
            h.number = row["NUMCHECK"].toText();
            h.date = row["DATECHECK"].toDate();
            h.seller = row["PRODAVEC"].toText();
            h.address = row["ADRESS"].toText();
            h.phone = row["PHONE"].toText();
            h.releasedBy = row["VIDPUSTIV"].toText();
            for (int i = 0; i < 4; ++i)
                h.conditions[size_t(i)] = row["UMOVA" + QString::number(i + 1)].toText();
        }
        receipt.lines.push_back({row["ZNAMES"].toText(), row["ZCODE"].toText(),
                                 row["ODVUM"].toText(), NumberText(row["ZCOUNT"]),
                                 NumberText(row["CENA"]), NumberText(row["SUMA"]),
                                 row["ID"].toText()});
    }
    return receipt;
}

std::vector<QString> SaveReceipt(Database& db, const SalesReceiptHeader& header,
                                 const std::vector<SalesReceiptLine>& lines) {
    Transaction tx(db);
    std::vector<QString> ids;
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesReceiptLine& line = lines[i];
        const bool stored = NumberValue(line.id) >= 0;
        const QString caption = stored ? "Ошибка изменения тов.чека" : "Ошибка добавления тов.чека";
        try {
            Query query(db, WriteSql.arg(stored ? line.id.trimmed() : QStringLiteral("-1")));
            query.setParams({
                {"Name_param1", header.number},
                {"Name_param2", header.date},
                {"Name_param3", header.seller},
                {"Name_param4", header.address},
                {"Name_param5", header.phone},
                {"Name_param6", header.releasedBy},
                {"Name_param7", header.conditions[0]},
                {"Name_param8", header.conditions[1]},
                {"Name_param9", header.conditions[2]},
                {"Name_param10", header.conditions[3]},
                {"Name_param11", int(i + 1)},
                {"Name_param12", line.name},
                {"Name_param13", line.code},
                {"Name_param14", line.unit},
                {"Name_param15", ParseNumberText(line.quantity)},
                {"Name_param16", ParseNumberText(line.price)},
                {"Name_param17", ParseNumberText(line.sum)},
            });
            query.execute(&tx);
            ids.push_back(stored ? line.id.trimmed() : InsertedId(db, tx, header, int(i + 1)));
        } catch (const DbError& e) {
            throw ReceiptSaveError(caption, e.message());
        }
    }
    try {
        tx.commit();
    } catch (const DbError& e) {
        throw ReceiptSaveError("Ошибка добавления тов.чека", e.message());
    }
    return ids;
}
