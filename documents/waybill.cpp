/*
 * Stores, reloads and prepares the print of a waybill. Each waybill is kept as one LISTNAKLADNI
 * row per line, and every row repeats the header. Loading therefore reads the header from the
 * first row and a line from every row. Saving hands each line, with the full header and the
 * document total, to the shared line writer. The supplier's own requisites round-trip through six
 * config keys in a fixed order. MakeWaybillPrint turns the lines into net prices and totals, with
 * or without VAT.
 */
#include "waybill.h"

#include "core/base/number_text.h"
#include "core/base/settings.h"
#include "core/db/query.h"

namespace {

// Number and recipient are compared in upper case; LoadWaybill upper-cases the caller's values to
// match.
const QString LoadSql = "SELECT * FROM LISTNAKLADNI where (:Name_param1=NKLDATE) and "
                        "(:Name_param2=upper(NUMNKL)) and (:Name_param3=upper(OTRIMUVACH))";

// The stored line's ID goes into the statement text in place of -1.
const QString WriteSql =
    "execute procedure PROCLISTNAKLADNI(%1,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12,:Name_param13,:Name_param14,:Name_param15,:Name_param16,"
    ":Name_param17,:Name_param18,:Name_param19,:Name_param20,:Name_param21,:Name_param22,"
    ":Name_param23,:Name_param24,:Name_param25,:Name_param26)";

// The waybill keeps no line number: the line just inserted is the newest row of the document.
const QString InsertedIdSql = "select max(ID) as ID from LISTNAKLADNI where NKLDATE = "
                              ":Name_param1 and NUMNKL = :Name_param2 and OTRIMUVACH = "
                              ":Name_param3";

// Entry i pairs with pointer i of KeyedFields, so the two lists must keep the same order.
const char* const RequisiteKeys[] = {"Rkv1", "Rkv2", "Rkv3", "Rkv4", "Rkv5", "Rkv6"};

// The requisites in the order of their keys: name, legal address, bank, registration number,
// SWIFT, account.
std::array<QString*, 6> KeyedFields(Requisites& r) {
    // This order puts regNumber before swift, unlike the struct's declaration. The config keys
    // follow this list, so Rkv4 is the registration number and Rkv5 is SWIFT.
    return {&r.name, &r.legalAddress, &r.bank, &r.regNumber, &r.swift, &r.account};
}

} // namespace

const QString WaybillListSql = "SELECT NKLDATE,NUMNKL,OTRIMUVACH,sum(suma) as suma FROM "
                               "LISTNAKLADNI group by NKLDATE,NUMNKL,OTRIMUVACH";

// The number comes from NextDocumentNumber over the NUMNKL column of the grouped list of waybills.
QString NextWaybillNumber(Database& db) {
    return NextDocumentNumber(db, WaybillListSql, "NUMNKL");
}

StoredWaybill LoadWaybill(Database& db, const WaybillKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.recipient.toUpper()}});
    StoredWaybill waybill;
    for (const Row& row : query.fetchAll()) {
        // Header fields are read only from the first row; the copies repeated on later rows are
        // ignored.
        if (waybill.lines.empty()) {
            WaybillHeader& h = waybill.header;
            h.number = row["NUMNKL"].toText();
            h.date = row["NKLDATE"].toDate();
            h.supplier = {row["ZPOSTAVKA"].toText(),  row["PURADRES"].toText(),
                          row["PBANK"].toText(),      row["PSWIFT"].toText(),
                          row["PREGNUMBER"].toText(), row["PRAHUNOK"].toText()};
            h.recipient = {row["OTRIMUVACH"].toText(), row["OURADRES"].toText(),
                           row["OBANK"].toText(),      row["OSWIFT"].toText(),
                           row["OREGNUMBER"].toText(), row["ORAHUNOK"].toText()};
            h.terms = row["STROK"].toText();
            h.description = row["OPIS"].toText();
            h.carrier = row["PEREVIZNUK"].toText();
            h.driver = row["DRIVER"].toText();
            h.amountInWords = row["PSUMA"].toText();
            waybill.total = StoredNumberText(row["ALLSUMA"]);
        }
        // The row's ID is kept with its line; WriteSql puts a stored line's ID into the procedure
        // call.
        waybill.lines.push_back({row["ZNAMES"].toText(), row["ZCODE"].toText(),
                                 row["ODVIM"].toText(), StoredNumberText(row["COUNTS"]),
                                 StoredNumberText(row["ZPRICE"]), StoredNumberText(row["SUMA"]),
                                 row["ID"].toText()});
    }
    // When no rows match, the result has no lines and a default header; the window checks
    // lines.empty() before using the header.
    return waybill;
}

std::vector<QString> SaveWaybill(Database& db, const WaybillHeader& header,
                                 const std::vector<DocumentLine>& lines) {
    // Computed once and sent with every row as Name_param19, so each row carries the sum for the
    // whole document.
    const Decimal total = DocumentLinesTotal(lines);
    DocumentLineWrite write;
    write.sql = WriteSql;
    write.insertCaption = "Ошибка добавления накладной";
    write.updateCaption = "Ошибка изменения накладной";
    // Parameters follow the procedure's argument order, where swift (6) comes before regNumber
    // (7), unlike the config key order.
    write.params = [&header, total](const DocumentLine& line, int) -> Params {
        const Requisites& p = header.supplier;
        const Requisites& o = header.recipient;
        return {
            {"Name_param1", header.number},
            {"Name_param2", header.date},
            {"Name_param3", p.name},
            {"Name_param4", p.legalAddress},
            {"Name_param5", p.bank},
            {"Name_param6", p.swift},
            {"Name_param7", p.regNumber},
            {"Name_param8", p.account},
            {"Name_param9", o.name},
            {"Name_param10", o.legalAddress},
            {"Name_param11", o.bank},
            {"Name_param12", o.swift},
            {"Name_param13", o.regNumber},
            {"Name_param14", o.account},
            {"Name_param15", header.terms},
            {"Name_param16", header.description},
            {"Name_param17", header.carrier},
            {"Name_param18", header.driver},
            {"Name_param19", total},
            {"Name_param20", header.amountInWords},
            {"Name_param21", line.code},
            {"Name_param22", line.name},
            {"Name_param23", line.unit},
            {"Name_param24", ParseNumberText(line.quantity)},
            {"Name_param25", ParseNumberText(line.price)},
            {"Name_param26", ParseNumberText(line.sum)},
        };
    };
    // After an insert, the new row's ID is taken as the highest ID among the rows of this date,
    // number and recipient name, read in the same transaction.
    write.insertedId = [&header](Database& db, Transaction& tx, int) {
        return NewestId(db, tx, InsertedIdSql,
                        {{"Name_param1", header.date},
                         {"Name_param2", header.number},
                         {"Name_param3", header.recipient.name}});
    };
    return SaveDocumentLines(db, write, lines);
}

Requisites ReadSupplierRequisites() {
    Requisites supplier;
    const std::array<QString*, 6> fields = KeyedFields(supplier);
    // Fills the struct through the pointers: Rkv1 goes to name and so on through Rkv6 to account.
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = ReadConfig(RequisiteKeys[i]);
    return supplier;
}

bool WriteSupplierRequisites(const Requisites& supplier) {
    // KeyedFields needs a non-const struct, hence the local copy.
    Requisites copy = supplier;
    const std::array<QString*, 6> fields = KeyedFields(copy);
    IniValues values;
    for (size_t i = 0; i < fields.size(); ++i)
        values.emplace_back(RequisiteKeys[i], *fields[i]);
    return WriteConfigValues(values);
}

std::optional<Decimal> WaybillVatRate(const QString& text) {
    // Blank or whitespace-only text is no rate. Otherwise only a value above 100 is refused: "100"
    // passes and "100.5" does not.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Decimal rate = ParseNumberText(text);
    if (rate > Decimal(100))
        return std::nullopt;
    return rate;
}

WaybillPrint MakeWaybillPrint(const WaybillHeader& header, const std::vector<DocumentLine>& lines,
                              bool withVat, const QString& rate) {
    // Without VAT, r stays zero and the rate text is never parsed.
    const Decimal r = withVat ? ParseNumberText(rate) : Decimal();
    WaybillPrint print;
    print.header = header;
    print.rate = rate;
    Decimal gross;
    Decimal net;
    for (size_t i = 0; i < lines.size(); ++i) {
        const DocumentLine& line = lines[i];
        const Decimal price = ParseNumberText(line.price);
        const Decimal quantity = ParseNumberText(line.quantity);
        // Worked: with a price of 12.10 and a rate of 21, the net price is 12.10 − 21 × 12.10 /
        // 100 = 9.559 before AmountToText.
        const Decimal netPrice = withVat ? price - r * price / Decimal(100) : price;
        print.entries.push_back({QString::number(i + 1), line.code + " " + line.name, line.unit,
                                 line.quantity, AmountToText(netPrice),
                                 AmountToText(quantity * netPrice)});
        // gross adds each line's sum as entered, while net adds quantity × netPrice.
        gross += ParseNumberText(line.sum);
        net += quantity * netPrice;
    }
    print.totals.total = AmountToText(net);
    if (withVat) {
        // VAT is taken from the gross sums. The payable total then adds the VAT parsed back from
        // its printed text, so it matches the VAT as shown. Worked: gross 100 at rate 21 gives VAT
        // 21; with net 79, the total is 100.
        print.totals.vat = AmountToText(r * gross / Decimal(100));
        print.totals.totalWithVat = AmountToText(ParseNumberText(print.totals.vat) + net);
    } else {
        // Without VAT, the payable total is the net total, which here is built from the prices as
        // entered.
        print.totals.vat = "0";
        print.totals.totalWithVat = print.totals.total;
    }
    return print;
}
