/*
 * Checks a spreadsheet of received goods and books it. CheckSheetReceipt walks the grid row by
 * row, reading cells through RowChecker. RowChecker cleans the text and records each fault against
 * its sheet row, and only rows without faults are kept. SheetFaultsMessage turns the faults into
 * the refusal text, and SheetInvoices lists the invoice numbers to look up among booked ones.
 * BookSheetReceipt maps the checked rows onto goods, history and supplier records for BookReceipt;
 * nothing is written before that call.
 */
#include "stock/sheet_receipt.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "spreadsheet/sheet_reader.h"

#include <QRegularExpression>
#include <set>

namespace {

// The sheet's columns, zero-based.
enum SheetColumn { A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R };

// Column 0 gives "A" and 17 gives "R", matching the SheetColumn values used in fault messages.
QString Letter(int column) {
    return QString(QChar(char16_t(u'A' + column)));
}

// The text columns: what they are called in a message and how long the database keeps them
// (MAINLIST; PRIHOD has the same lengths).
struct TextColumn {
    int column;
    const char* what;
    int length;
};
// Each limit is compared with the cleaned text's length in characters; the date and number columns
// G to K are not in this table.
const TextColumn TextColumns[] = {
    {A, "код товара", 200}, {B, "наименование", 300},  {C, "доп.инфо", 500},
    {D, "полка", 300},      {E, "производитель", 200}, {F, "поставщик", 200},
    {L, "валюта", 10},      {M, "примечание", 300},    {N, "фото", 10},
    {O, "группа", 500},     {P, "№ накладной", 100},   {Q, "склад", 200},
    {R, "штрихкод", 50},
};

// A cell as the receipt cleans its cells: line breaks and tabs become blanks, then trimmed.
QString Clean(const QString& text) {
    QString clean = text;
    // Replaced in place before trimming, so "ABC\n" becomes "ABC" and "A\tB" becomes "A B"; inner
    // blanks stay.
    for (QChar& ch : clean)
        if (ch == u'\r' || ch == u'\n' || ch == u'\t')
            ch = u' ';
    return clean.trimmed();
}

// dd.MM.yyyy, d.M.yyyy, d.M.yy; a date cell's " hh:mm:ss" may follow.
std::optional<QDate> SheetDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Two-digit years below 50 fall in the 2000s, the rest in the 1900s: "5.3.24" gives 5 March
    // 2024 and "5.3.75" gives 5 March 1975. A time of day is matched but not used.
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // The groups are day, month and year, so "31.02.2024" fits the form but builds an invalid date
    // and is refused.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// A number as a person types it: digits with one decimal comma or point, blanks between groups
// of digits ("1 200,50"), a sign in front. Nothing else: "12,5 лей" or "1.200,50" is refused
// rather than read as something the clerk did not mean.
bool IsNumberText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^[-+]?(\d{1,3}([ \x{00A0}\x{202F}]\d{3})+|\d+)([.,]\d+)?$|^[-+]?[.,]\d+$)"));
    return form.match(text).hasMatch();
}

class RowChecker {
public:
    RowChecker(const SheetGrid& grid, int row, std::vector<SheetRowFault>& faults)
        : grid_(grid), row_(row), faults_(faults) {}

    QString text(int column) { return Clean(grid_.cell(row_, column)); }

    void fault(int column, const QString& reason) {
        // Faults carry the one-based sheet row, so grid row 1 is reported as row 2, with the
        // column letter before the reason.
        faults_.push_back({row_ + 1, QStringLiteral("столбец %1: %2").arg(Letter(column), reason)});
        ok_ = false;
    }

    // An amount of at least zero; `required`: not empty and above zero.
    Decimal number(int column, const char* what, bool required) {
        const QString cell = text(column);
        const QString name = QString::fromUtf8(what);
        // An empty optional cell reads as zero with no fault; an empty required one is a fault and
        // also reads as zero.
        if (cell.isEmpty()) {
            if (required)
                fault(column, QStringLiteral("не указано %1").arg(name));
            return Decimal(0);
        }
        if (!IsNumberText(cell)) {
            fault(column, QStringLiteral("%1 «%2» не число").arg(name, cell));
            return Decimal(0);
        }
        // The form accepts a leading '-', so negatives are refused here, "-0" included.
        if (cell.startsWith(u'-')) {
            fault(column, QStringLiteral("%1 «%2» меньше нуля").arg(name, cell));
            return Decimal(0);
        }
        // The column keeps 16 digits before the comma.
        int whole = 0;
        for (QChar ch : cell) {
            if (ch == u'.' || ch == u',')
                break;
            whole += ch.isDigit() ? 1 : 0;
        }
        if (whole > 16) {
            fault(column, QStringLiteral("%1 «%2» слишком велико").arg(name, cell));
            return Decimal(0);
        }
        const Decimal value = ParseNumberText(cell);
        if (required && value.isZero())
            fault(column, QStringLiteral("%1 равно нулю").arg(name));
        return value;
    }

    bool ok() const { return ok_; }

private:
    const SheetGrid& grid_;
    int row_;
    std::vector<SheetRowFault>& faults_;
    // Turns false at the first fault and stays false, so one bad cell drops its whole row.
    bool ok_ = true;
};

GoodsItemKey ItemOf(const SheetReceiptRow& row, SheetWarehouse warehouse) {
    // With the main-warehouse option every row goes to SheetMainWarehouse whatever Q holds;
    // otherwise to Q's cleaned text.
    return {row.code, row.brand,
            warehouse == SheetWarehouse::Main ? SheetMainWarehouse : row.warehouse};
}

} // namespace

SheetReceiptCheck CheckSheetReceipt(const SheetGrid& grid, SheetWarehouse warehouse) {
    SheetReceiptCheck check;
    // Grid row 0 is the title row; the data ends at the first row whose code cell is empty.
    for (int r = 1; r < grid.rowCount() && !grid.cell(r, A).isEmpty(); ++r) {
        RowChecker cells(grid, r, check.faults);
        SheetReceiptRow row;
        // Grid row r is sheet row r + 1, so the first data row, r = 1, is sheet row 2.
        row.sheetRow = r + 1;
        row.code = cells.text(A);
        if (row.code.isEmpty())
            cells.fault(A, QStringLiteral("не указан код товара"));
        row.name = cells.text(B);
        row.info = cells.text(C);
        row.shelf = cells.text(D);
        row.brand = cells.text(E);
        row.supplier = cells.text(F);
        const QString date = cells.text(G);
        if (date.isEmpty()) {
            cells.fault(G, QStringLiteral("не указана дата"));
        } else if (const std::optional<QDate> day = SheetDate(date)) {
            row.date = *day;
        } else {
            cells.fault(G, QStringLiteral("дата «%1» не по форме ДД.ММ.ГГГГ").arg(date));
        }
        // Every number is read even after earlier faults, so a row's faults are all collected in
        // one pass.
        row.quantity = cells.number(H, "количество", true);
        row.purchasePrice = cells.number(I, "закупочная цена", false);
        row.salePrice = cells.number(J, "продажная цена", false);
        row.sum = cells.number(K, "сумма поставки", false);
        row.currency = cells.text(L);
        row.note = cells.text(M);
        row.photos = cells.text(N);
        row.group = cells.text(O);
        row.invoice = cells.text(P);
        row.warehouse = cells.text(Q);
        row.barcode = cells.text(R);
        // With SheetWarehouse::Main an empty Q is allowed, since the warehouse comes from the
        // option.
        if (row.warehouse.isEmpty() && warehouse == SheetWarehouse::FromSheet)
            cells.fault(Q, QStringLiteral("не указан склад"));
        // Each overlong column adds its own fault: a 201-character code reports "код товара
        // длиннее 200 знаков".
        for (const TextColumn& column : TextColumns)
            if (cells.text(column.column).size() > column.length)
                cells.fault(column.column, QStringLiteral("%1 длиннее %2 знаков")
                                               .arg(QString::fromUtf8(column.what))
                                               .arg(column.length));
        if (cells.ok())
            check.rows.push_back(std::move(row));
    }
    return check;
}

QString SheetFaultsMessage(const std::vector<SheetRowFault>& faults, int shown) {
    // The heading counts distinct sheet rows, not faults: faults on rows 2, 2 and 5 give "2
    // строк(и)", and all three are listed.
    std::set<int> rows;
    for (const SheetRowFault& fault : faults)
        rows.insert(fault.sheetRow);
    QString text = QStringLiteral("Приход не выполнен, ничего не записано: в таблице %1 с "
                                  "ошибками. Исправьте их и повторите.\n")
                       .arg(rows.size() == 1 ? QStringLiteral("строка")
                                             : QStringLiteral("%1 строк(и)").arg(rows.size()));
    // With 25 faults and shown 20, twenty are listed and the tail reads "и еще ошибок: 5".
    const int listed = std::min(int(faults.size()), shown);
    for (int i = 0; i < listed; ++i)
        text += QStringLiteral("\nСтрока %1, %2")
                    .arg(faults[size_t(i)].sheetRow)
                    .arg(faults[size_t(i)].reason);
    if (listed < int(faults.size()))
        text += QStringLiteral("\n... и еще ошибок: %1").arg(int(faults.size()) - listed);
    return text;
}

std::vector<InvoiceLookup> SheetInvoices(const std::vector<SheetReceiptRow>& rows) {
    std::set<std::pair<QString, QString>> seen;
    std::vector<InvoiceLookup> invoices;
    // Rows with the same invoice and supplier, as compared through ComparedText, give one lookup
    // carrying the first such row's invoice, supplier and code.
    for (const SheetReceiptRow& row : rows)
        if (!row.invoice.isEmpty() &&
            seen.insert({ComparedText(row.invoice), ComparedText(row.supplier)}).second)
            invoices.push_back({row.invoice, row.supplier, row.code});
    return invoices;
}

ReceiptPostingResult BookSheetReceipt(Database& db, const std::vector<SheetReceiptRow>& rows,
                                      SheetWarehouse warehouse,
                                      const std::function<void(int done, int total)>& progress) {
    std::vector<ReceiptBooking> bookings;
    bookings.reserve(rows.size());
    std::vector<ReceiptSupplier> suppliers;
    std::set<QString> seen;
    for (const SheetReceiptRow& row : rows) {
        ReceiptBooking booking;
        booking.line = row.sheetRow;
        booking.item = ItemOf(row, warehouse);
        // ZSKLAD takes the target warehouse chosen by the option, while the history record's SKLAD
        // keeps Q as written, even when empty.
        booking.goods = {{"ZCODE", row.code},          {"ZNAME", row.name},
                         {"ZANALOGI", row.info},       {"ZAUTO", row.shelf},
                         {"ZBRAND", row.brand},        {"ZPOSTAVKA", row.supplier},
                         {"ZDATE", row.date},          {"ZZAKCENA", row.purchasePrice},
                         {"ZPRODCENA", row.salePrice}, {"ZSUMA", row.sum},
                         {"ZODOPLATI", row.currency},  {"ZPRIMECHANIE", row.note},
                         {"ZPHOTOS", row.photos},      {"ZNAMEPHOTOS", row.group},
                         {"ZNUMNKL", row.invoice},     {"ZSKLAD", booking.item.warehouse},
                         {"ZSHTRIHCODE", row.barcode}};
        booking.quantity = row.quantity;
        booking.history = {{"NUMNKL", row.invoice},
                           {"ZCODE", row.code},
                           {"ZNAMES", row.name},
                           {"ZAUTO", row.shelf},
                           {"ZBRAND", row.brand},
                           {"ZPOSTAVKA", row.supplier},
                           {"ZDATE", row.date},
                           {"ZCOUNT", row.quantity},
                           {"ZZAKCENA", row.purchasePrice},
                           {"ZPRODCENA", row.salePrice},
                           {"ZSUMA", row.sum},
                           {"ZODOPLATI", row.currency},
                           {"PRIMECHANIE", row.note},
                           {"ANALOGI", row.info},
                           {"SKLAD", row.warehouse},
                           {"FORMA", QStringLiteral("Оплачено")}};
        bookings.push_back(std::move(booking));
        // Each supplier is passed once, with the currency of its first row; later rows of that
        // supplier with another currency change nothing.
        if (!row.supplier.isEmpty() && seen.insert(ComparedText(row.supplier)).second)
            suppliers.push_back({row.supplier, row.currency});
    }
    return BookReceipt(db, bookings, std::move(suppliers),
                       {QStringLiteral("Ошибка обновления при импорте данных"),
                        QStringLiteral("Ошибка добавления при импорте данных"),
                        QStringLiteral("Ошибка при импорте и добавлении накладной"),
                        QStringLiteral("Ошибка добавления нового поставщика")},
                       progress);
}
