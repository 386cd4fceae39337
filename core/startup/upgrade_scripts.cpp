/*
 * Brings an older database up to date once per workstation. Each config.ini key that reads empty
 * runs its SQL file through RunScript, and the key is then marked "1".
 */
#include "upgrade_scripts.h"

#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/db/script.h"
#include "core/ui/messages.h"

#include <QFile>

bool RunUpgradeScriptFile(Database& db, const QString& fileName) {
    QFile file(fileName);
    // A missing or unreadable file counts as not run, and nothing is shown.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        RunScript(db, QString::fromUtf8(file.readAll()));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void SeedSprv(Database& db) {
    Query q(db, "execute procedure PROCSPRV(-1,:Name_param1,:Name_param2,:Name_param3,"
                ":Name_param4)");
    q.setParam("Name_param1", QStringLiteral("Свеча накаливания"));
    q.setParam("Name_param2", QStringLiteral("Febi"));
    q.setParam("Name_param3", QStringLiteral("19099"));
    q.setParam("Name_param4", QStringLiteral("F19099,Fe19099,Febi19099,19099F,19099Fe,19099Febi"));
    q.execute();
}

void RunUpgradeScripts(Database& db) {
    // The SPRV seed runs whether or not the sprv script ran, and the key is written even when the
    // seed fails.
    if (ReadConfig("sprv").isEmpty()) {
        RunUpgradeScriptFile(db, "sprv.sql");
        try {
            SeedSprv(db);
        } catch (const DbError& e) {
            ShowError(QStringLiteral("Ошибка добавления"), e.message());
        }
        WriteConfig("sprv", "1");
    }
    const struct {
        const char* key;
        const char* file;
    } scripts[] = {
        {"korzina", "korzina.sql"}, {"TRASHOD", "TRASHOD.sql"}, {"LGROUPS2", "LGROUPS.sql"}};
    // The key LGROUPS2 runs LGROUPS.sql, so a key and its file name need not match.
    for (const auto& s : scripts) {
        if (!ReadConfig(s.key).isEmpty())
            continue;
        RunUpgradeScriptFile(db, s.file);
        WriteConfig(s.key, "1");
    }
}
