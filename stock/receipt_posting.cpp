#include "stock/receipt_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QStringList>

namespace {

const QString CaptionError = QStringLiteral("Ошибка");
const QString CaptionUpdate = QStringLiteral("Ошибка обновления данных");
const QString CaptionInsert = QStringLiteral("Ошибка добавления данных");
const QString CaptionHistory = QStringLiteral("Ошибка добавления накладной");
const QString CaptionSupplier = QStringLiteral("Ошибка добавления нового поставщика");

QString ParamList(int count) {
    QStringList params;
    for (int i = 1; i <= count; ++i)
        params << QString(":Name_param%1").arg(i);
    return params.join(',');
}

QString LineMessage(const QString& caption, int line, const QString& detail) {
    if (line <= 0)
        return caption + ":\n" + detail;
    return caption + QStringLiteral(", строка %1:\n").arg(line) + detail;
}

std::vector<ReceiptLine> CleanLines(const std::vector<ReceiptLine>& lines) {
    std::vector<ReceiptLine> clean;
    clean.reserve(lines.size());
    for (const ReceiptLine& line : lines)
        clean.push_back(CleanReceiptLine(line));
    return clean;
}

void Refuse(int line, const QString& detail) {
    throw PostingError(CaptionError, line, detail);
}

// The checks on lines already cleaned.
void CheckClean(const ReceiptHeader& header, const std::vector<ReceiptLine>& raw,
                const std::vector<ReceiptLine>& lines) {
    // A code cell of one blank counts as empty, as the grid's own test of line 1 does.
    if (raw.empty() || raw[0][ColCode].isEmpty() || raw[0][ColCode] == " " ||
        lines[0][ColCode].isEmpty())
        Refuse(0, QStringLiteral("Внесите товар в список!"));
    if (header.invoiceNumber.trimmed().isEmpty())
        Refuse(0, QStringLiteral("Укажите номер накладной!"));
    if (header.supplier.trimmed().isEmpty())
        Refuse(0, QStringLiteral("Укажите поставщика!"));
    if (!header.date.isValid())
        Refuse(0, QStringLiteral("Укажите дату прихода!"));
    const int n = PresentLineCount(lines);
    for (int i = 0; i < n; ++i)
        if (ParseNumberText(lines[i][ColQuantity]).isZero())
            Refuse(i + 1, QStringLiteral("Строка %1: укажите количество!").arg(i + 1));
    // The receipt ends at the first empty code cell: a named line there would be dropped
    // without a word.
    if (n < static_cast<int>(lines.size()) && !lines[n][ColName].isEmpty())
        Refuse(n + 1, QStringLiteral("Строка %1: укажите артикул товара!").arg(n + 1));
}

} // namespace

PostingError::PostingError(const QString& caption, int line, const QString& message)
    : AppError(caption == CaptionError ? message : LineMessage(caption, line, message)),
      caption_(caption), line_(line), detail_(message) {}

// The lookup compares in SQL, where trailing blanks do not count ('Bosch ' = 'Bosch').
static QString SqlKey(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end).toUpper();
}

bool IsSameReceiptItem(const Row& row, const ReceiptLine& line) {
    return row["ZCODE"].toText().toUpper() == line[ColCode].toUpper() &&
           SqlKey(row["ZBRAND"].toText()) == SqlKey(line[ColBrand]) &&
           SqlKey(row["ZSKLAD"].toText()) == SqlKey(line[ColWarehouse]);
}

QString TargetWarehouse(const ReceiptHeader& header, const ReceiptLine& line) {
    if (header.toWarehouse || line[ColWarehouse].isEmpty())
        return header.warehouse;
    return line[ColWarehouse];
}

void CheckReceipt(const ReceiptHeader& header, const std::vector<ReceiptLine>& lines) {
    CheckClean(header, lines, CleanLines(lines));
}

ReceiptPostingResult PostReceipt(Database& db, const ReceiptHeader& header,
                                 const std::vector<ReceiptLine>& rawLines) {
    const std::vector<ReceiptLine> lines = CleanLines(rawLines);
    CheckClean(header, rawLines, lines);
    const int n = PresentLineCount(lines);

    ReceiptPostingResult result;
    result.lineCount = n;
    int line = 0;
    QString caption = CaptionUpdate;
    try {
        Transaction tx(db, TxKind::Stock);
        Query find(db, "SELECT ID, ZCODE FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) "
                       "AND (upper(ZBRAND) = :Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
        // Re-read on the locked row: another workstation's receipt or sale of the same item
        // either is committed and counted here, or waits until this receipt ends.
        Query lock(db,
                   "select ZCOUNT, ZCODE, ZBRAND, ZSKLAD from MAINLIST where ID = :id with lock");
        const QString params = ParamList(22);
        Query update(db, "execute procedure PROCMAINLIST(:ID," + params + ")");
        Query insert(db, "execute procedure PROCMAINLIST(-1," + params + ")");

        for (int i = 0; i < n; ++i) {
            line = i + 1;
            const ReceiptLine& cells = lines[i];
            caption = CaptionUpdate;
            const QString code = cells[ColCode].toUpper();
            find.setParams({{"Name_param1", code},
                            {"Name_param2", cells[ColBrand].toUpper()},
                            {"Name_param3", cells[ColWarehouse].toUpper()}});
            const std::optional<Row> found = find.first(&tx);
            bool exists = found && (*found)["ZCODE"].toText().toUpper() == code;

            Decimal quantity = ParseNumberText(cells[ColQuantity]);
            Query* proc = &insert;
            std::optional<Row> locked;
            if (exists) {
                lock.setParam("id", (*found)["ID"].toInt());
                locked = lock.first(&tx);
                // Between the lookup and the lock another workstation may have deleted the item
                // or changed its code, brand or warehouse: the row is then another item, and
                // raising it would put this stock under the wrong goods.
                exists = locked && IsSameReceiptItem(*locked, cells);
            }
            if (exists) {
                const qint64 id = (*found)["ID"].toInt();
                // Cut to two decimals, as the stock has always been added up.
                quantity = ParseNumberText(
                    AmountToText(ParseNumberText((*locked)["ZCOUNT"].toText()) + quantity));
                update.setParam("ID", id);
                proc = &update;
            } else {
                caption = CaptionInsert;
            }
            proc->setParams({{"Name_param1", cells[ColCode]},
                             {"Name_param2", cells[ColName]},
                             {"Name_param3", cells[ColInfo]},
                             {"Name_param4", cells[ColShelf]},
                             {"Name_param5", cells[ColBrand]},
                             {"Name_param6", header.supplier},
                             {"Name_param7", header.date},
                             {"Name_param8", quantity},
                             {"Name_param9", ParseNumberText(cells[ColPurchasePrice])},
                             {"Name_param10", ParseNumberText(cells[ColSalePrice])},
                             {"Name_param11", ParseNumberText(cells[ColLineSum])},
                             {"Name_param12", header.currency},
                             {"Name_param13", cells[ColNote]},
                             {"Name_param14", QStringLiteral("есть")},
                             {"Name_param15", cells[ColGroup]},
                             {"Name_param16", header.invoiceNumber},
                             {"Name_param17", TargetWarehouse(header, cells)},
                             {"Name_param18", cells[ColBarcode]}});
            proc->execute(&tx);
            ++(exists ? result.itemsRaised : result.itemsAdded);
        }

        caption = CaptionHistory;
        Query history(db, "execute procedure PROCPRIHOD(-1," + ParamList(16) + ")");
        for (int i = 0; i < n; ++i) {
            line = i + 1;
            const ReceiptLine& cells = lines[i];
            history.setParams({{"Name_param1", header.invoiceNumber},
                               {"Name_param2", cells[ColCode]},
                               {"Name_param3", cells[ColName]},
                               {"Name_param4", cells[ColShelf]},
                               {"Name_param5", cells[ColBrand]},
                               {"Name_param6", header.supplier},
                               {"Name_param7", header.date},
                               {"Name_param8", ParseNumberText(cells[ColQuantity])},
                               {"Name_param9", ParseNumberText(cells[ColPurchasePrice])},
                               {"Name_param10", ParseNumberText(cells[ColSalePrice])},
                               {"Name_param11", ParseNumberText(cells[ColLineSum])},
                               {"Name_param12", header.currency},
                               {"Name_param13", cells[ColNote]},
                               {"Name_param14", cells[ColInfo]},
                               {"Name_param15", cells[ColWarehouse]},
                               {"Name_param16", header.paymentForm}});
            history.execute(&tx);
        }

        line = 0;
        caption = CaptionSupplier;
        Query supplier(db, "SELECT ZPOSTAVKA FROM POSTAVKA WHERE upper(ZPOSTAVKA) = :Name_param1");
        supplier.setParam("Name_param1", header.supplier.toUpper());
        if (!supplier.first(&tx)) {
            Query add(db, "execute procedure PROCPOSTAVKA(-1," + ParamList(12) + ")");
            Params values = {{"Name_param1", header.supplier}};
            for (int i = 2; i <= 9; ++i)
                values.push_back({QString("Name_param%1").arg(i), QString("")});
            values.push_back({"Name_param10", Decimal(0)});
            values.push_back({"Name_param11", QString("")});
            values.push_back({"Name_param12", header.currency});
            add.setParams(values);
            add.execute(&tx);
            result.supplierAdded = true;
        }

        // The commit is where a broken connection shows; the whole receipt is then not stored.
        caption = CaptionHistory;
        tx.commit();
    } catch (const DbError& e) {
        throw PostingError(caption, line, e.message());
    }
    return result;
}
