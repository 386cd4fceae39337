#pragma once

#include "core/db/app_error.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The warehouse directory SKLADS: its list, the card's save and the deletion, on plain values.

extern const char* const WarehouseListSql; // by name, letter case ignored

struct WarehouseCard {
    QString name; // SKLAD
    QString address;
    QString manager;
    QString contacts;
    QString note;
};

// A warehouse not saved or not deleted: a refusal under "Ошибка", or the database's message
// under the action's caption.
class WarehouseError : public AppError {
public:
    WarehouseError(const QString& caption, const QString& message)
        : AppError(message), caption_(caption) {}
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// PROCSKLADS with -1 (no id) or the warehouse's identifier, in one transaction with the checks:
// an empty name ("Укажите склад!") and a name another warehouse already has, letter case
// ignored (the goods name their warehouse by its text, so two such warehouses would share
// their goods) are refused and nothing is written.
void SaveWarehouse(Database& db, std::optional<qint64> id, const WarehouseCard& card);

// Deletes the warehouse unless it is the only one ("Нельзя удалять единственный склад!"). The
// goods keep the old warehouse name.
void DeleteWarehouse(Database& db, qint64 id);

// Every warehouse name in table order: the target list of the transfer.
QStringList WarehouseNamesInTableOrder(Database& db);
