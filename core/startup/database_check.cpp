#include "database_check.h"

#include "core/db/query.h"
#include "core/shop/database_files.h"

#include <QDir>

bool IsUnreadableDatabase(const DbError& e) {
    switch (e.code()) {
    case 335544323: // isc_bad_db_format: "file ... is not a valid database"
    case 335544335: // isc_db_corrupt
    case 335544379: // isc_wrong_ods: a database of another engine version
    case 335544405: // isc_badpage: a page of the wrong type
    case 335544649: // isc_bad_checksum
    case 335545043: // isc_decrypt_error: a page of garbage looks encrypted
    case 335544333: // isc_bug_check: the engine's consistency check, met on damaged pages
        return true;
    case 335544344: // isc_io_error
        // The same code stands for a file that cannot be opened (missing, taken by another
        // engine); only a failed read of an opened file (one cut short: "File size is less than
        // expected") is a damaged database. The engine's text is the only place that tells them
        // apart until DbError carries the code below the first.
        return e.message().contains(QLatin1String("\"read\" operation"));
    default:
        return false;
    }
}

void CheckDatabaseReadable(Database& db) {
    // The tables of the start-up's own reads: the goods lists, warehouses, the three warnings,
    // the stored basket and the rates of the price display.
    static const char* const tables[] = {"MAINLIST", "SKLADS",  "SALES",
                                         "LIMITS",   "KORZINA", "KURS"};
    for (const char* table : tables) {
        try {
            Query q(db, QStringLiteral("select first 1 * from %1").arg(QLatin1String(table)));
            q.first();
        } catch (const DbError& e) {
            if (IsUnreadableDatabase(e))
                throw;
        }
    }
}

QString UnreadableDatabaseText(const QString& connectionString, const DbError& e) {
    const ConnectionTarget target = SplitConnectionString(connectionString);
    const QString file = IsLocalConnection(connectionString) ? QDir::toNativeSeparators(target.file)
                                                             : connectionString;
    return QStringLiteral("Не удаётся прочитать базу данных %1. Файл повреждён или это не база "
                          "данных программы. Восстановите её из архива (папка Archive).\n\n%2")
        .arg(file, e.message());
}
