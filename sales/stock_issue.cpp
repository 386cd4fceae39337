/*
 * Builds the stock issue journal's SQL texts, column titles, print list, delete question and line
 * card, checks and sums a card, and writes a card back. The sort and search enums index the
 * anonymous column arrays, so their orders must stay in step. The list SQL always reads TRASHOD
 * and takes its values through the Name_param parameters that the window sets. SaveIssueLine is
 * the only writer here; it passes the card's fields to PROCTRASHOD in the same parameter order as
 * the scan.
 */
#include "sales/stock_issue.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

namespace {

// The column of each sort, in the order of IssueSort.
const char* const SortColumns[] = {"RDATA", "MASTER", "ZNAMES", "ZBRAND"};
// The searched column of each mode, in the order of IssueSearchMode.
const char* const SearchColumns[] = {"MASTER", "ZNAMES", "ZCODE"};

// Indexes SortColumns by the enum's value, so ByMaker (3) gives "ZBRAND"; a new IssueSort value
// needs its column appended here.
QString SortColumn(IssueSort sort) {
    return QString::fromLatin1(SortColumns[int(sort)]);
}

// A lone space counts as empty as well, so a field holding " " is refused like a blank one.
bool Missing(const QString& text) {
    return text.isEmpty() || text == " ";
}

} // namespace

QStringList IssueSortNames() {
    return {"По дате", "По мастеру", "По наименованию", "По производителю"};
}

QString IssueDayListSql(IssueSort sort) {
    return "SELECT * FROM TRASHOD WHERE :Name_param1=RDATA order by " + SortColumn(sort);
}

QStringList IssueSearchModeNames() {
    return {"По мастеру", "По наименованию", "По коду товара"};
}

// With the date, the day's lines are filtered again by the text; without it, every date is
// searched.
QString IssueSearchSql(IssueSearchMode mode, bool withDate, IssueSort sort) {
    const QString column = QString::fromLatin1(SearchColumns[int(mode)]);
    if (withDate)
        return "SELECT * FROM TRASHOD WHERE (" + column +
               " CONTAINING :Name_param1) and (:Name_param2=RDATA) order by " + SortColumn(sort);
    if (mode == IssueSearchMode::Master && sort == IssueSort::ByDate)
        return "SELECT * FROM TRASHOD WHERE  MASTER CONTAINING :Name_param1 order by RDATA";
    return "SELECT * FROM TRASHOD WHERE " + column + " CONTAINING :Name_param1 order by " +
           SortColumn(sort);
}

// Built once on first call and kept for the run; the window uses it both for the header titles and
// for the column order.
const std::vector<IssueColumn>& IssueListColumns() {
    static const std::vector<IssueColumn> columns = {
        {"RDATA", "Дата расхода"},   {"MASTER", "Продавец"},
        {"ZNAMES", "Наименование"},  {"ZBRAND", "Производитель"},
        {"ZCODE", "Код товара"},     {"ZANALOGI", "Аналоги"},
        {"ZAUTO", "Автомобиль"},     {"ZCOUNT", "Колич."},
        {"ZAKCENA", "Зак.цена"},     {"PRODCENA", "Прод.цена"},
        {"ZSUMMA", "Сумма продажи"}, {"EDOPLATI", "Ед.оплаты"},
        {"SCODE", "Штрих-код"},      {"PRIMECHANIE", "Примечание"},
        {"ZSKLAD", "Склад"},         {"ID", "ID"}};
    return columns;
}

StockIssuePrint IssuePrintList(const std::vector<Row>& lines) {
    static const char* const Columns[] = {"RDATA",    "MASTER",   "ZNAMES", "ZBRAND",  "ZCODE",
                                          "ZANALOGI", "ZAUTO",    "ZCOUNT", "ZAKCENA", "PRODCENA",
                                          "ZSUMMA",   "EDOPLATI", "SCODE"};
    // Keeps the column list and the print list's field count equal at compile time.
    static_assert(std::size(Columns) == StockIssuePrint::FieldCount);
    StockIssuePrint list;
    list.entries.reserve(lines.size());
    for (const Row& line : lines) {
        QStringList entry;
        for (const char* column : Columns)
            entry << line[column].toText();
        list.entries.push_back(entry);
    }
    return list;
}

QString IssueDeleteQuestion(const Row& line) {
    return "Удалить " + line["ZNAMES"].toText().toLower() + " " + line["ZBRAND"].toText() + " " +
           line["ZCODE"].toText() + "?";
}

// The ID is spliced in as a number, so no parameter is needed.
void DeleteIssueLine(Database& db, qint64 id) {
    Query(db, "delete from TRASHOD where id = " + QString::number(id)).execute();
}

IssueLineCard IssueLineCardOf(const Row& line) {
    IssueLineCard card;
    card.date = line["RDATA"].toDate();
    card.master = line["MASTER"].toText();
    card.name = line["ZNAMES"].toText();
    card.brand = line["ZBRAND"].toText();
    card.code = line["ZCODE"].toText();
    card.analogues = line["ZANALOGI"].toText();
    card.car = line["ZAUTO"].toText();
    card.quantity = line["ZCOUNT"].toText();
    card.purchasePrice = line["ZAKCENA"].toText();
    card.salePrice = line["PRODCENA"].toText();
    card.sum = line["ZSUMMA"].toText();
    card.currency = line["EDOPLATI"].toText();
    card.barcode = line["SCODE"].toText();
    card.note = line["PRIMECHANIE"].toText();
    card.warehouse = line["ZSKLAD"].toText();
    return card;
}

// The checks run in this order and only the first failure is reported; a quantity such as "0" or
// "0,00" has sign 0 and is refused like an empty one.
std::optional<IssueCardRefusal> CheckIssueLineCard(const IssueLineCard& card) {
    if (Missing(card.warehouse))
        return IssueCardRefusal{IssueCardField::Warehouse, "Укажите склад!"};
    if (Missing(card.master))
        return IssueCardRefusal{IssueCardField::Master, "Укажите мастера!"};
    if (Missing(card.quantity) || ParseNumberText(card.quantity).sign() == 0)
        return IssueCardRefusal{IssueCardField::Quantity, "Укажите количество товара!"};
    return std::nullopt;
}

QString IssueLineSumText(const QString& salePrice, const QString& quantity) {
    try {
        return AmountToText(ParseNumberText(salePrice) * ParseNumberText(quantity));
    } catch (const DecimalOverflow&) {
        // Numbers typed past any sum: no sum rather than a wrong one; saving them is refused.
        return QString();
    }
}

// The locked read makes a delete or save of the same line on another workstation wait for this
// transaction, and a line already gone stops here before any write.
void SaveIssueLine(Database& db, qint64 id, const IssueLineCard& card) {
    Transaction tx(db);
    Query line(db, "select ID from TRASHOD where ID = :Name_param1 with lock");
    line.setParam("Name_param1", id);
    if (!line.first(&tx))
        throw AppError("Строка расхода удалена на другом рабочем месте.");
    // The line's ID is written into the call; the fifteen parameters follow PROCTRASHOD's order,
    // the same order the scan uses.
    Query write(db, "execute procedure PROCTRASHOD(" + QString::number(id) +
                        ",:Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5,"
                        ":Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
                        ":Name_param11,:Name_param12,:Name_param13,:Name_param14,:Name_param15)");
    write.setParams({{"Name_param1", card.name},
                     {"Name_param2", card.brand},
                     {"Name_param3", card.code},
                     {"Name_param4", card.analogues},
                     {"Name_param5", card.car},
                     {"Name_param6", ParseNumberText(card.quantity)},
                     {"Name_param7", ParseNumberText(card.purchasePrice)},
                     {"Name_param8", ParseNumberText(card.salePrice)},
                     {"Name_param9", ParseNumberText(card.sum)},
                     {"Name_param10", card.currency},
                     {"Name_param11", card.barcode},
                     {"Name_param12", card.date},
                     {"Name_param13", card.master},
                     {"Name_param14", card.note},
                     {"Name_param15", card.warehouse}});
    write.execute(&tx);
    // Nothing is stored until this commit; a throw before it leaves the transaction uncommitted.
    tx.commit();
}
