/*
 * Fills and adjusts receipt grid lines from the MAINLIST goods table. Lookups by code, barcode,
 * name or the four-field key each run a parameterised query on upper-cased values and take the
 * first row. FillLineFromGoods then copies that row's fields into fixed columns. The line helpers
 * work on the vector of grid lines, where only the run from the start up to the first empty code
 * cell counts as present.
 */
#include "stock/receipt_goods.h"

#include "core/base/number_text.h"
#include "core/db/query.h"

#include <set>

namespace {

// A line counts as present by its code cell alone; the other cells may hold anything.
bool PresentLine(const ReceiptLine& line) {
    return !line[ColCode].isEmpty();
}

} // namespace

void FillLineFromGoods(ReceiptLine& line, const Row& goods) {
    line[ColCode] = goods["ZCODE"].toText();
    line[ColName] = goods["ZNAME"].toText();
    line[ColBrand] = goods["ZBRAND"].toText();
    line[ColInfo] = goods["ZANALOGI"].toText();
    line[ColShelf] = goods["ZAUTO"].toText();
    // A freshly filled line is one piece, so its sum is the purchase price text copied as it is,
    // not computed. ColFiles is left untouched.
    line[ColQuantity] = QStringLiteral("1");
    line[ColPurchasePrice] = goods["ZZAKCENA"].toText();
    line[ColSalePrice] = goods["ZPRODCENA"].toText();
    line[ColLineSum] = goods["ZZAKCENA"].toText();
    line[ColNote] = goods["ZPRIMECHANIE"].toText();
    line[ColBarcode] = goods["ZSHTRIHCODE"].toText();
    line[ColWarehouse] = goods["ZSKLAD"].toText();
    line[ColOnHand] = goods["ZCOUNT"].toText();
    line[ColGroup] = goods["ZNAMEPHOTOS"].toText();
}

std::optional<Row> FindGoodsByCode(Database& db, const QString& code) {
    Query q(db, "SELECT * FROM MAINLIST WHERE upper(ZCODE)=:Name_param1");
    q.setParam("Name_param1", code.toUpper());
    std::optional<Row> row = q.first();
    // The first row is kept only when its code also matches under QString::toUpper. A row that the
    // database's upper() matched but Qt's case folding does not is reported as not found.
    if (!row || (*row)["ZCODE"].toText().toUpper() != code.toUpper())
        return std::nullopt;
    return row;
}

std::optional<Row> FindGoodsByBarcode(Database& db, const QString& barcode) {
    Query q(db, "SELECT * FROM MAINLIST WHERE upper(ZSHTRIHCODE)=:Name_param");
    q.setParam("Name_param", barcode.toUpper());
    std::optional<Row> row = q.first();
    if (!row || (*row)["ZSHTRIHCODE"].toText().toUpper() != barcode.toUpper())
        return std::nullopt;
    return row;
}

bool FillRowFromCode(Database& db, ReceiptLine& line) {
    const std::optional<Row> goods = FindGoodsByCode(db, line[ColCode]);
    if (!goods)
        return false;
    FillLineFromGoods(line, *goods);
    return true;
}

bool FillRowFromBarcode(Database& db, const QString& barcode, ReceiptLine& line) {
    const std::optional<Row> goods = FindGoodsByBarcode(db, barcode);
    if (!goods)
        return false;
    FillLineFromGoods(line, *goods);
    // On a barcode fill, ColGroup and ColFiles both get ZNAMEPHOTOS.
    line[ColFiles] = (*goods)["ZNAMEPHOTOS"].toText();
    return true;
}

int AddScannedQuantity(std::vector<ReceiptLine>& lines, const QString& barcode) {
    const QString wanted = barcode.toUpper();
    // The scan stops at the first line without a code, so a matching barcode below that line is
    // not reached, and only the first match gets the piece.
    for (size_t i = 0; i < lines.size() && PresentLine(lines[i]); ++i) {
        ReceiptLine& line = lines[i];
        if (line[ColBarcode].toUpper() != wanted)
            continue;
        // Example: quantity "2" and purchase price "10" give quantity 3 and a sum of 3 x 10, both
        // written back as AmountToText formats them.
        line[ColQuantity] = AmountToText(ParseNumberText(line[ColQuantity]) + Decimal(1));
        line[ColLineSum] = LineSumText(line);
        return int(i);
    }
    return -1;
}

// While a free line exists, the index found equals PresentLineCount, since both stop at the first
// empty code cell.
int FirstFreeLine(const std::vector<ReceiptLine>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (!PresentLine(lines[i]))
            return int(i);
    return -1;
}

QString LineSumText(const ReceiptLine& line) {
    // Example: quantity "2,5" and purchase price "4" give the text of 10.
    return AmountToText(ParseNumberText(line[ColQuantity]) *
                        ParseNumberText(line[ColPurchasePrice]));
}

void ApplyMarkup(ReceiptLine& line, const QString& markupPrice) {
    // An empty markup price means the markup gave none, so the price already in the line stays.
    if (!markupPrice.isEmpty())
        line[ColSalePrice] = markupPrice;
}

QString OnHandText(Database& db, const ReceiptLine& line) {
    // All four fields must match with letter case ignored. Unlike the code lookup, the row is not
    // checked again in C++, and when several rows match, the first row's ZCOUNT is used.
    Query q(db, "select ZCOUNT,ZCODE,ZNAME,ZBRAND,ZSKLAD from MAINLIST where "
                "(upper(ZCODE)=:Param_name1) and (upper(ZNAME)=:Param_name2) and "
                "(upper(ZBRAND)=:Param_name3) and (upper(ZSKLAD)=:Param_name4)");
    q.setParams({{"Param_name1", line[ColCode].toUpper()},
                 {"Param_name2", line[ColName].toUpper()},
                 {"Param_name3", line[ColBrand].toUpper()},
                 {"Param_name4", line[ColWarehouse].toUpper()}});
    const std::optional<Row> row = q.first();
    return row ? (*row)["ZCOUNT"].toText() : QString();
}

std::optional<QString> GroupOfName(Database& db, const QString& name) {
    Query q(db, "SELECT ZNAMEPHOTOS,ZNAME FROM MAINLIST WHERE upper(ZNAME)=:Name_param1");
    q.setParam("Name_param1", name.toUpper());
    const std::optional<Row> row = q.first();
    // An item found with an empty group gives an engaged empty string, which is not the same as no
    // item at all.
    if (!row)
        return std::nullopt;
    return (*row)["ZNAMEPHOTOS"].toText();
}

std::vector<bool> CheckedCars(const QString& cell, const QStringList& cars) {
    // Names are compared as split, without trimming, so the cell "A, B" names "A" and " B".
    // Example: the cell "A,B" against the cars A, C, B gives true, false, true.
    const QStringList named = cell.split(u',').mid(0, 100);
    const std::set<QString> set(named.begin(), named.end());
    std::vector<bool> checked;
    checked.reserve(size_t(cars.size()));
    for (const QString& car : cars)
        checked.push_back(set.count(car) > 0);
    return checked;
}

// The bare comma keeps the text in the form CheckedCars splits.
QString CarsCellText(const QStringList& checked) {
    return checked.join(u',');
}
