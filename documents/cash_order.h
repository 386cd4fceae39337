#pragma once

#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

// The cash order without its window: one row of LISTORDERS per order, named by its date, number
// and organisation.

struct CashOrderKey {
    QDate date;
    QString number;
    QString organisation;
};

struct CashOrder {
    QString id = "-1"; // -1 until stored
    QString number;
    QDate date;
    QString organisation; // "Предприятие:"
    QString receivedFrom; // "Принято от:"
    QString reason;       // "Основание:"
    QString amount;       // as typed
};

// The stored orders, one row each, for their numbering.
extern const QString CashOrderListSql;

QString NextCashOrderNumber(Database& db);
// The stored order `key` (number and organisation matched without regard to letter case);
// nothing when none is stored.
std::optional<CashOrder> LoadCashOrder(Database& db, const CashOrderKey& key);
// Writes the order in a transaction of its own (inserted when its ID is -1, changed otherwise)
// and gives its ID; a database error throws DbError and nothing is stored.
QString SaveCashOrder(Database& db, const CashOrder& order);
