#pragma once

#include "core/db/database.h"
#include "core/db/row.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The documents journal without its window: one entry per kind of document it lists, with the
// statements of its month list, its two searches, its deletion and its list after a save. A
// document is the group of stored line rows sharing its date, number and counterparty; a cash
// order is one row of its own.

struct JournalKind {
    QString tab;         // "Счета", ...
    QString dateField;   // DATERNK, ...
    QString numberField; // NUMRNK, ...
    QString partyField;  // PLATNIK, ...
    QStringList titles;  // "Дата", "№ счета", "Плательщик", "Сумма"
    QString monthSql;    // :Name_param1 the first day, :Name_param2 the last
    QString byPartySql;  // :Name_param1 the text searched for
    QString byNumberSql; // :Name_param1 the text searched for
    QString allSql;      // every document of the kind, the list a save reopens
    QString deleteSql;   // :Param_name1 date, :Param_name2 number, :Param_name3 party (upper)
    QString chooseText;  // "Выберите счет!"
    QString deleteText;  // "Удалить счет №"
};

enum JournalTab { InvoicesTab, WaybillsTab, ReceiptsTab, CashOrdersTab, ReturnWaybillsTab };

// The five kinds in the order of the journal's tabs.
const std::array<JournalKind, 5>& JournalKinds();

// The question before a deletion: the kind's text, the number in lower case and "?".
QString JournalDeleteQuestion(const JournalKind& kind, const QString& number);

// Deletes every stored line of the document (number and counterparty matched without regard to
// letter case) in one transaction.
void DeleteJournalDocument(Database& db, const JournalKind& kind, const QDate& date,
                           const QString& number, const QString& party);

// "Общая сумма: " + the sum of SUMA over `rows` + " Лей".
QString JournalTotalText(const std::vector<Row>& rows);
