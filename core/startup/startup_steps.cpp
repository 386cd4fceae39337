/*
 * Holds the start-up steps that need no window: the texts about broken settings files, the choice
 * of start case from NetMode, AutoconnectServer and Security, the connection paths written by
 * workstation role, the handling of a failed connection, and the database checks behind the
 * start-up warnings. Settings go through ReadConfig/WriteConfig and ReadClient/WriteClient, and
 * database reads go through Query on the caller's Database. ShowStartupWarnings runs its checks
 * from a table, so a new warning is one more row.
 */
#include "startup_steps.h"

#include "core/db/db_error.h"

#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/stock_limits.h"
#include "core/startup/database_check.h"
#include "core/ui/messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isKnownNetMode(const QString& netMode) {
    return netMode == "Server" || netMode == "Client";
}

// Exactly "0" or "1": an empty value or " 1" is not a flag.
bool isFlag(const QString& text) {
    return text == "0" || text == "1";
}

QString folderOf(const QString& fileName) {
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

} // namespace

QString SettingsFileText(IniFileState state, const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    // Every state other than Missing gets the unreadable text.
    if (state == IniFileState::Missing)
        return QStringLiteral("Не найден файл настроек %1 в папке %2.\n"
                              "Без него программа не знает, какую базу данных открыть.\n"
                              "Верните файл на место и запустите программу снова.")
            .arg(name, folderOf(fileName));
    return QStringLiteral("Не удаётся прочитать файл настроек %1 в папке %2.\n"
                          "Проверьте, что это файл и что он доступен для чтения, и запустите "
                          "программу снова.")
        .arg(name, folderOf(fileName));
}

QString UnwritableSettingsText(const QString& fileName) {
    return QStringLiteral("Не удаётся записать файл настроек %1 в папке %2.\n"
                          "Без записи настроек программа открыла бы не ту базу данных.\n"
                          "Разрешите запись в этот файл и запустите программу снова.")
        .arg(QFileInfo(fileName).fileName(), folderOf(fileName));
}

bool FillEmptyRkv() {
    bool written = true;
    // There is no early exit, so a failed write does not stop the remaining keys from being tried,
    // and one failure makes the result false. A key that already holds text, even a single space,
    // is left alone.
    for (int i = 1; i <= 6; ++i) {
        const QString key = QStringLiteral("Rkv%1").arg(i);
        if (ReadConfig(key).isEmpty() && !WriteConfig(key, QStringLiteral(" ")))
            written = false;
    }
    return written;
}

QString WriteConnectionSettings(const QString& folder, const QString& computerName) {
    const QString netMode = ReadConfig("NetMode");
    // A server writes config.ini first and returns before touching client.ini if that write fails.
    // The three client.ini writes short-circuit, so the first failure skips the rest.
    if (netMode == "Server") {
        if (!WriteConfig("Path", LocalConnectionString(folder)))
            return ConfigFileName();
        if (!WriteClient("Path", ClientConnectionString(folder, computerName)) ||
            !WriteClient("IP", computerName) || !WriteClient("BD", LocalDatabaseFile(folder)))
            return ClientFileName();
    }
    // A client copies whatever Path client.ini holds. Any other NetMode writes nothing and returns
    // the empty text.
    if (netMode == "Client" && !WriteConfig("Path", ReadClient("Path")))
        return ConfigFileName();
    return QString();
}

StartCase ChooseStartCase(const QString& netMode, const QString& autoconnectServer,
                          const QString& security) {
    // Order matters: an unknown role is Unsupported even with a valid flag pair. Examples: "0","0"
    // gives Login, "1","0" Automatic, "1","1" Login because Security "1" wins, and "2","0"
    // Unsupported.
    if (!isKnownNetMode(netMode))
        return StartCase::Unsupported;
    if (autoconnectServer == "0" || security == "1")
        return StartCase::Login;
    if (autoconnectServer == "1" && security == "0")
        return StartCase::Automatic;
    return StartCase::Unsupported;
}

QString UnsupportedStartText(const QString& netMode, const QString& autoconnectServer,
                             const QString& security) {
    const QString flags = QStringLiteral("допустимые значения: \"0\" или \"1\"");
    QStringList wrong;
    if (!isKnownNetMode(netMode))
        wrong << QStringLiteral("NetMode = \"%1\" (допустимые значения: \"Server\" или "
                                "\"Client\")")
                     .arg(netMode);
    // A pair that shows the login window is valid whatever the other key holds.
    if (ChooseStartCase(QStringLiteral("Server"), autoconnectServer, security) ==
        StartCase::Unsupported) {
        // Example: AutoconnectServer "2" with Security "0" lists only AutoconnectServer, since "0"
        // is a flag. "x" with Security "1" lists neither, because that pair already shows the
        // login window.
        if (!isFlag(autoconnectServer))
            wrong
                << QStringLiteral("AutoconnectServer = \"%1\" (%2)").arg(autoconnectServer, flags);
        if (!isFlag(security))
            wrong << QStringLiteral("Security = \"%1\" (%2)").arg(security, flags);
    }
    return QStringLiteral("Неверные настройки запуска в config.ini:\n%1\n"
                          "Исправьте настройки и запустите программу снова.")
        .arg(wrong.join('\n'));
}

bool OffersAutonomousMode(const DbError& e) {
    // A database closed while the server restores it answers: work on it resumes shortly.
    return e.isNetworkFailure() && !e.isShutDown();
}

QString ConnectionFailureTitle(const DbError& e) {
    if (e.isOpenedByAnotherProgram())
        return QStringLiteral("База данных занята");
    return QStringLiteral("Проверьте настройки подключения!");
}

QString ConnectionFailureText(const QString& connectionString, const DbError& e) {
    const QString where = QStringLiteral("База данных: %1").arg(connectionString);
    QString advice;
    // The first match wins. A shut-down database gets the restore advice before the network test
    // can claim it.
    if (e.isOpenedByAnotherProgram())
        advice = QStringLiteral("База данных уже открыта другой копией программы на этом "
                                "компьютере. Работайте в ней или закройте её и запустите "
                                "программу снова.");
    else if (e.isFileMissing())
        advice = QStringLiteral("Файл базы данных не найден. Проверьте путь к базе данных (Path) "
                                "в config.ini, а на клиентском месте — в client.ini сервера.");
    else if (e.isShutDown())
        advice = QStringLiteral("База данных закрыта на время восстановления из архива или "
                                "обслуживания. Запустите программу снова через несколько минут.");
    else if (e.isNetworkFailure())
        advice = QStringLiteral("Сервер базы данных не отвечает. Проверьте, что компьютер-сервер "
                                "включён, программа сервера запущена и сеть работает.");
    // An error of no known kind gets the location and message(). A known kind gets its advice, the
    // location and engineText().
    if (advice.isEmpty())
        return where + "\n\n" + e.message();
    return advice + "\n" + where + "\n\n" + e.engineText();
}

QString OthersAttachedText(int count) {
    return QStringLiteral("К базе данных подключены другие рабочие места (%1).\n"
                          "Копия будет согласованной, но то, что они запишут после начала "
                          "копирования, в неё не попадёт.")
        .arg(count);
}

QString AccessText(int level) {
    // Only 2 means user; 0, 1 and any other value read as administrator.
    return level == 2 ? QStringLiteral("Доступ пользователя")
                      : QStringLiteral("Доступ администратора");
}

QStringList WarehouseNames(Database& db) {
    QStringList names;
    // The query has no order by, so names come in the database's own order.
    Query q(db, "select * from SKLADS");
    for (q.open(); q.next();)
        names << q.field("SKLAD").toText();
    q.close();
    return names;
}

bool HasClientDebts(Database& db) {
    // UPPER on the column matches the upper-case parameter whatever the letter case stored in
    // FORMA.
    Query q(db, "select * from SALES WHERE UPPER(FORMA)=:Name_param");
    q.setParam("Name_param", QStringLiteral("ДОЛГ"));
    return q.first().has_value();
}

bool HasZeroStock(Database& db) {
    Query q(db, "select * from MAINLIST WHERE ZCOUNT=0");
    return q.first().has_value();
}

bool HasBrokenLimits(Database& db) {
    return AnyLimitBroken(db);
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
        // Only exactly "1" enables a warning; an empty or any other value skips its check.
        if (ReadConfig(w.key) != "1")
            continue;
        try {
            if (w.check(db))
                ShowWarning(QStringLiteral("Внимание!"), QString::fromUtf8(w.text));
        } catch (const DbError& e) {
            // The start-up ends on a database it cannot read, with one message of its own.
            if (IsUnreadableDatabase(e))
                throw;
            // Any other database error is shown, and the loop goes on to the next warning.
            ShowError(StartupErrorTitle, e.message());
        }
    }
}
