#include "startup_steps.h"

#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/ui/messages.h"

void FillEmptyRkv() {
    for (int i = 1; i <= 6; ++i) {
        const QString key = QStringLiteral("Rkv%1").arg(i);
        if (ReadConfig(key).isEmpty())
            WriteConfig(key, QStringLiteral(" "));
    }
}

void WriteConnectionSettings(const QString& folder, const QString& computerName) {
    const QString netMode = ReadConfig("NetMode");
    if (netMode == "Server") {
        WriteConfig("Path", LocalConnectionString(folder));
        WriteClient("Path", ClientConnectionString(folder, computerName));
        WriteClient("IP", computerName);
        WriteClient("BD", LocalDatabaseFile(folder));
    }
    if (netMode == "Client")
        WriteConfig("Path", ReadClient("Path"));
}

StartCase ChooseStartCase(const QString& autoconnectServer, const QString& security) {
    if (autoconnectServer == "0" || security == "1")
        return StartCase::Login;
    if (autoconnectServer == "1" && security == "0")
        return StartCase::Automatic;
    return StartCase::Unsupported;
}

QString UnsupportedStartText(const QString& autoconnectServer, const QString& security) {
    QStringList wrong;
    if (autoconnectServer != "0" && autoconnectServer != "1")
        wrong << QStringLiteral("AutoconnectServer = \"%1\"").arg(autoconnectServer);
    if (security != "0" && security != "1")
        wrong << QStringLiteral("Security = \"%1\"").arg(security);
    return QStringLiteral("Неверные настройки запуска в config.ini:\n%1\n"
                          "Допустимые значения: \"0\" или \"1\".\n"
                          "Исправьте настройки и запустите программу снова.")
        .arg(wrong.join('\n'));
}

QString AccessText(int level) {
    return level == 2 ? QStringLiteral("Доступ пользователя")
                      : QStringLiteral("Доступ администратора");
}

QStringList WarehouseNames(Database& db) {
    QStringList names;
    Query q(db, "select * from SKLADS");
    for (q.open(); q.next();)
        names << q.field("SKLAD").toText();
    q.close();
    return names;
}

bool HasClientDebts(Database& db) {
    Query q(db, "select * from SALES WHERE UPPER(FORMA)=:Name_param");
    q.setParam("Name_param", QStringLiteral("ДОЛГ"));
    return q.first().has_value();
}

bool HasZeroStock(Database& db) {
    Query q(db, "select * from MAINLIST WHERE ZCOUNT=0");
    return q.first().has_value();
}

bool HasBrokenLimits(Database& db) {
    Query limits(db, "select * from LIMITS");
    Query stock(db, "select * from MAINLIST where (upper(ZCODE)=:Param_name1) and "
                    "(upper(ZSKLAD)=:Param_name2)");
    for (const Row& limit : limits.fetchAll()) {
        stock.setParam("Param_name1", limit["ZCODE"].toText().toUpper());
        stock.setParam("Param_name2", limit["SKLAD"].toText().toUpper());
        const auto found = stock.first();
        const Decimal count = found ? (*found)["ZCOUNT"].toDecimal() : Decimal(0);
        if (count < limit["MINLIMIT"].toDecimal())
            return true;
    }
    return false;
}

void ShowStartupWarnings(Database& db) {
    struct Warning {
        const char* key;
        bool (*check)(Database&);
        const char* text;
    };
    static const Warning warnings[] = {
        {"WarningDolgi", HasClientDebts, "Обнаружены задолженности клиентов!"},
        {"WarningOstatok", HasZeroStock, "Обнаружены нулевые остатки!"},
        {"WarningLimits", HasBrokenLimits, "Обнаружены нарушенные лимиты!"},
    };
    for (const Warning& w : warnings) {
        if (ReadConfig(w.key) != "1")
            continue;
        try {
            if (w.check(db))
                ShowWarning(QStringLiteral("Внимание!"), QString::fromUtf8(w.text));
        } catch (const DbError& e) {
            ShowError(StartupErrorTitle, e.message());
        }
    }
}
