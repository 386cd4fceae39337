#pragma once

#include "core/db/database.h"
#include "core/db/value.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// The tables every part of the program relies on: name, number of arguments of its write
// procedure after the identifier, and its columns after ID in order as NAME:KIND, where KIND is
// T (text, with its length where the program fixes one), N (NUMERIC(18,2)), D (DATE) or B (blob).
struct TableLayout {
    const char* table;
    int procedureParams;
    const char* columns;
    bool fromUpgrade; // made by one of the upgrade scripts, not by schema.sql
};

extern const std::vector<TableLayout> kTables;

inline void PrintTo(const TableLayout& t, std::ostream* os) {
    *os << t.table;
}

// One column as the catalogue describes it.
struct CatalogueColumn {
    QString name;
    int position = 0;
    int fieldType = 0; // RDB$FIELD_TYPE: 8 integer, 12 date, 16 int64, 37 varchar, 261 blob
    int scale = 0;
    int precision = 0;
    int charLength = 0;
    int subType = 0;
    bool notNull = false;

    bool isText() const { return fieldType == 37; }
    bool isDate() const { return fieldType == 12; }
    bool isNumeric182() const { return fieldType == 16 && scale == -2 && precision == 18; }
    bool isBinaryBlob() const { return fieldType == 261 && subType == 0; }
    bool isInteger() const { return fieldType == 8 && scale == 0; }
};

// Columns of `table` in their stored order, ID included.
std::vector<CatalogueColumn> ReadColumns(Database& db, const QString& table);

// Non-system tables and procedures of the database, sorted.
QStringList UserTables(Database& db);
QStringList UserProcedures(Database& db);
// Input parameters of a procedure, in order (the identifier first).
QStringList ProcedureInputs(Database& db, const QString& procedure);

// "execute procedure NAME(<id>,:Name_param1,...,:Name_paramN)", the way every write is called.
QString ProcedureCall(const QString& procedure, const QString& id, int params);
