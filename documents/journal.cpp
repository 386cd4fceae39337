/*
 * Builds the table of journal kinds once, and supplies the deletion, its question and the total
 * text. GroupedKind assembles every statement of a kind from one table and three field names, so a
 * kind's month list, searches, full list and deletion all treat date, number and party as what
 * makes a document. The cash orders kind then replaces its month and full lists with statements
 * that read the rows ungrouped. JournalKinds keeps the finished array in a function-local static.
 */
#include "journal.h"

#include "document_lines.h"

namespace {

// A kind whose documents are groups of line rows in `table`.
JournalKind GroupedKind(const QString& tab, const QString& table, const QString& date,
                        const QString& number, const QString& party, const QString& numberTitle,
                        const QString& partyTitle, const QString& chooseText,
                        const QString& deleteText) {
    // For the invoices kind this reads "SELECT DATERNK,NUMRNK,PLATNIK,sum(suma) as suma FROM
    // LISTRAHUNKI", one summed row per document.
    const QString select =
        "SELECT " + date + "," + number + "," + party + ",sum(suma) as suma FROM " + table;
    const QString group = " group by " + date + "," + number + "," + party;
    JournalKind kind;
    kind.tab = tab;
    kind.dateField = date;
    kind.numberField = number;
    kind.partyField = party;
    kind.titles = {"Дата", numberTitle, partyTitle, "Сумма"};
    // The month bounds are tested in HAVING on the grouped date and are inclusive at both ends.
    kind.monthSql = select + group + " HAVING (:Name_param1<=" + date + ") and (" + date +
                    "<=:Name_param2) ORDER BY " + date;
    // The searches filter rows with CONTAINING before grouping, then sort without regard to letter
    // case.
    kind.byPartySql = select + " WHERE " + party + " CONTAINING :Name_param1" + group +
                      " order by upper(" + party + ")";
    kind.byNumberSql = select + " WHERE " + number + " CONTAINING :Name_param1" + group +
                       " order by upper(" + number + ")";
    // The grouped list over every date: a save drops the month, and each document stays one row.
    kind.allSql = select + group + " ORDER BY " + date;
    // Number and party are compared in upper case against values that the caller also upper-cases;
    // the date must match exactly.
    kind.deleteSql = "delete from " + table + " where (" + date + "=:Param_name1) and (Upper(" +
                     number + ")=:Param_name2) and (Upper(" + party + ")=:Param_name3)";
    kind.chooseText = chooseText;
    kind.deleteText = deleteText;
    return kind;
}

// The array order is the tab order that JournalTab indexes: the cash orders kind must stay fourth,
// at CashOrdersTab.
std::array<JournalKind, 5> MakeKinds() {
    JournalKind orders =
        GroupedKind("Кассовые ордера", "LISTORDERS", "DATEORDER", "NUMORDER", "CLIENTORDER",
                    "№ ордера", "Клиент", "Выберите кассовый ордер!", "Удалить ордер №");
    // A cash order is one row: its month lists the stored rows as they are.
    orders.monthSql = "SELECT * FROM LISTORDERS where (:Name_param1<=DATEORDER) and "
                      "(DATEORDER<=:Name_param2) ORDER BY DATEORDER";
    // Both orders statements select every column; the window arranges the four named fields when
    // it reopens.
    orders.allSql = "SELECT * FROM LISTORDERS ORDER BY DATEORDER";
    return {
        GroupedKind("Счета", "LISTRAHUNKI", "DATERNK", "NUMRNK", "PLATNIK", "№ счета", "Плательщик",
                    "Выберите счет!", "Удалить счет №"),
        GroupedKind("Тов.накладные", "LISTNAKLADNI", "NKLDATE", "NUMNKL", "OTRIMUVACH",
                    "№ накладной", "Получатель", "Выберите товарную накладную!",
                    "Удалить накладную №"),
        GroupedKind("Товарные чеки", "CHECKS", "DATECHECK", "NUMCHECK", "PRODAVEC", "№ тов.чека",
                    "Продавец", "Выберите товарный чек!", "Удалить товарный чек №"),
        orders,
        GroupedKind("Расх.накладные", "NKLVOZVRAT", "NKLDATE", "NUMNKL", "OTRIMUVACH",
                    "№ накладной", "Получатель", "Выберите возвратную накладную!",
                    "Удалить возвратную накладную №"),
    };
}

} // namespace

const std::array<JournalKind, 5>& JournalKinds() {
    // Built on the first call; later calls return the same array.
    static const std::array<JournalKind, 5> kinds = MakeKinds();
    return kinds;
}

QString JournalDeleteQuestion(const JournalKind& kind, const QString& number) {
    // For "Удалить счет №" and number "A12" this gives "Удалить счет №a12?".
    return kind.deleteText + number.toLower() + "?";
}

void DeleteJournalDocument(Database& db, const JournalKind& kind, const QDate& date,
                           const QString& number, const QString& party) {
    // One statement in a write transaction of its own: every line goes, or none.
    db.execute(kind.deleteSql, {{"Param_name1", date},
                                {"Param_name2", number.toUpper()},
                                {"Param_name3", party.toUpper()}});
}

QString JournalTotalText(const std::vector<Row>& rows) {
    // Sums SUMA over exactly the rows passed, so the total follows whatever list the caller read.
    Decimal total;
    for (const Row& row : rows)
        total = total + row["SUMA"].toDecimal();
    return DocumentTotalLabel(total);
}
