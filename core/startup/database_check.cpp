#include "database_check.h"

#include "core/db/query.h"
#include "core/shop/database_files.h"

#include <QDir>

bool IsUnreadableDatabase(const DbError& e) {
    return e.isNotADatabase()
           // A page of garbage may look encrypted, or trip the engine's consistency check.
           || e.hasCode(335545043)  // isc_decrypt_error
           || e.hasCode(335544333); // isc_bug_check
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
