#pragma once

#include "core/db/app_error.h"
#include "core/db/row.h"
#include "core/shop/stock_issue_print.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The stock issue journal's lists and its line card, without their windows. The scan is
// stock_issue_scan.h.

// "Сортировка:": the order of the day list and of a search.
enum class IssueSort { ByDate, ByMaster, ByName, ByMaker };
QStringList IssueSortNames(); // "По дате", "По мастеру", "По наименованию", "По производителю"

// The day list: the lines of the date in :Name_param1.
QString IssueDayListSql(IssueSort sort);

enum class IssueSearchMode { Master, Name, Code };
QStringList IssueSearchModeNames(); // "По мастеру", "По наименованию", "По коду товара"

// The search: the text in :Name_param1 and, with `withDate`, the chosen date in :Name_param2.
QString IssueSearchSql(IssueSearchMode mode, bool withDate, IssueSort sort);

// The list's columns, in the order shown, with their titles.
struct IssueColumn {
    const char* column;
    const char* title;
};
const std::vector<IssueColumn>& IssueListColumns();

// The print list of the shown lines, in their order.
StockIssuePrint IssuePrintList(const std::vector<Row>& lines);

// "Удалить " + name in lower case + " " + brand + " " + code + "?"
QString IssueDeleteQuestion(const Row& line);
// Deletes one line; DbError when the database refuses.
void DeleteIssueLine(Database& db, qint64 id);

// The line card's values as typed.
struct IssueLineCard {
    QDate date;
    QString master;
    QString name;
    QString brand;
    QString code;
    QString analogues;
    QString car;
    QString quantity;
    QString purchasePrice;
    QString salePrice;
    QString sum;
    QString currency;
    QString barcode;
    QString note;
    QString warehouse;
};

IssueLineCard IssueLineCardOf(const Row& line);

// The field a refused card points at, and the message.
enum class IssueCardField { Warehouse, Master, Quantity };
struct IssueCardRefusal {
    IssueCardField field;
    QString message;
};
// In turn: the warehouse ("Укажите склад!"), the master ("Укажите мастера!"), the quantity
// ("Укажите количество товара!"); empty or a single space is missing, and so is a quantity
// that reads as no piece at all.
std::optional<IssueCardRefusal> CheckIssueLineCard(const IssueLineCard& card);

// The sum the card shows: sale price x quantity, cut after two decimals; empty for numbers whose
// product no sum can hold.
QString IssueLineSumText(const QString& salePrice, const QString& quantity);

// Overwrites the line with the card's values (numbers through ParseNumberText), in one
// transaction over the line read with its lock. A line deleted meanwhile on another workstation
// is not written again: AppError says so. A database failure throws DbError.
void SaveIssueLine(Database& db, qint64 id, const IssueLineCard& card);
