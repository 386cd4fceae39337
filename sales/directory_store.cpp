/*
 * Builds and runs the statements of a directory table from its field description, and checks a
 * card's texts before saving. Saving binds one parameter per field, as a Decimal for number fields
 * and as text otherwise. Deleting and clearing build their statements from the table name. Each
 * write runs in a transaction of its own, committed before the function returns.
 */
#include "directory_store.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

namespace {

// Numbers run from 1 to the field count: three fields give
// ":Name_param1,:Name_param2,:Name_param3".
QString ParameterList(const DirectoryTable& table) {
    QStringList names;
    for (size_t i = 1; i <= table.fields.size(); ++i)
        names << ":Name_param" + QString::number(i);
    return names.join(',');
}

// Percent and Number fields are bound as parsed Decimals; every other kind is bound as its text.
bool IsNumberField(DirectoryFieldKind kind) {
    return kind == DirectoryFieldKind::Percent || kind == DirectoryFieldKind::Number;
}

} // namespace

QString DirectorySaveSql(const DirectoryTable& table, std::optional<qint64> id) {
    const QString head = "execute procedure " + table.procedure + "(";
    if (!id)
        return head + "-1," + ParameterList(table) + ")";
    return head + QString::number(*id) + ", " + ParameterList(table) + ")";
}

std::optional<CardRefusal> CheckDirectoryCard(const DirectoryTable& table,
                                              const QStringList& values) {
    // An unknown column or a list too short gives an empty text, so such a required field is
    // refused.
    const auto value = [&](const QString& column) {
        const int i = table.fieldIndex(column);
        return i >= 0 && i < values.size() ? values[i] : QString();
    };
    // The first empty required field in table order is reported; later ones are not.
    for (const RequiredField& field : table.required)
        if (value(field.column).trimmed().isEmpty())
            return CardRefusal{field.message, field.column};
    if (!table.percentColumn.isEmpty()) {
        // The up-down control goes to 500; a discount above 100 % would sell below nothing.
        const Decimal percent = ParseNumberText(value(table.percentColumn));
        // Exactly 100 passes, while 100.5 is refused with the focus on the percent column.
        if (percent > Decimal(100))
            return CardRefusal{PercentRangeMessage, table.percentColumn};
    }
    return std::nullopt;
}

void SaveDirectoryEntry(Database& db, const DirectoryTable& table, std::optional<qint64> id,
                        const QStringList& values) {
    Query q(db, DirectorySaveSql(table, id));
    for (size_t i = 0; i < table.fields.size(); ++i) {
        // A missing text is bound as empty, which a number field parses as 0.
        const QString text = int(i) < values.size() ? values[int(i)] : QString();
        const QString name = "Name_param" + QString::number(i + 1);
        if (IsNumberField(table.fields[i].kind))
            q.setParam(name, ParseNumberText(text));
        else
            q.setParam(name, text);
    }
    // The statement is prepared first, then run and committed in its own transaction.
    Transaction tx(db);
    q.execute(&tx);
    tx.commit();
}

void DeleteDirectoryEntry(Database& db, const DirectoryTable& table, qint64 id) {
    Transaction tx(db);
    Query q(db, "delete from " + table.table + " where id = " + QString::number(id));
    q.execute(&tx);
    tx.commit();
}

void ClearDirectory(Database& db, const DirectoryTable& table) {
    Transaction tx(db);
    Query q(db, "delete from " + table.table);
    q.execute(&tx);
    tx.commit();
}
