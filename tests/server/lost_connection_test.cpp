#include "core/db/query.h"
#include "core/db/query_model.h"
#include "db_fixture.h"
#include "loopback_server.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <array>
#include <functional>

namespace {

// A workstation whose attachment to the server is ended (by an administrator here; a server
// that stops or a broken network are reported alike) fails the command that meets it, and
// attaches again at the next one, as the same user.
class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = ServerPrefix() + CopyTemplateDatabase(dir.path());
        admin.connect(target);
        // A user of its own, so that an attach with the default user and password would show;
        // named after the process, as tests run side by side and users belong to the server.
        user = QString("KORVEX_CLERK_%1").arg(QCoreApplication::applicationPid());
        admin.execute(QString("create or alter user %1 password 'prilavok'").arg(user));
        admin.execute(QString("grant select on SKLADS to %1").arg(user));
        admin.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
        admin.execute("insert into SKLADS (ID, SKLAD) values (2, 'Витрина')");
        admin.execute("insert into SKLADS (ID, SKLAD) values (3, 'Подвал')");
        clerk.connect(target, user, "prilavok");
    }
    void TearDown() override {
        clerk.disconnect();
        admin.connect(target);
        admin.execute(QString("drop user %1").arg(user));
        admin.disconnect();
    }

    QTemporaryDir dir;
    QString target;
    QString user;
    Database admin;
    Database clerk;
};

TEST_F(ServerConnectionTest, TheNextCommandAttachesAgainWithTheSameUserAndPassword) {
    Query who(clerk, "select current_user as U, count(*) as N from SKLADS");
    EXPECT_EQ(who.first().value()["U"].toText(), user);
    EndOtherAttachments(target);

    try {
        who.first();
        FAIL() << "ran over an ended attachment";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
        EXPECT_TRUE(e.isNetworkFailure());
        EXPECT_TRUE(e.message().startsWith(
            "Потеряна связь с сервером базы данных. Команда не выполнена; при следующей команде "
            "программа подключится заново.\n"))
            << e.message().toStdString();
        EXPECT_EQ(e.message().section('\n', 1), e.engineText());
    }
    EXPECT_TRUE(clerk.isLost());

    const auto row = who.first();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["U"].toText(), user);
    EXPECT_EQ((*row)["N"].toInt(), 3);
    EXPECT_FALSE(clerk.isLost());
    EXPECT_FALSE(clerk.usedEmbeddedFallback());
    EXPECT_EQ(clerk.connectionString(), target);
}

TEST_F(ServerConnectionTest, AScrolledGridKeepsItsRowsAndReportsTheLoss) {
    // More rows than the client fetches ahead in one round trip, so that scrolling asks the
    // server again.
    constexpr int Rows = 2000;
    {
        Transaction tx(admin);
        Query ins(admin, "insert into SKLADS (ID, SKLAD) values (:id, :name)");
        for (int i = 10; i < Rows; ++i) {
            ins.setParams(
                {{"id", i}, {"name", QString("Склад %1 ").arg(i).leftJustified(150, '.')}});
            ins.execute(&tx);
        }
        tx.commit();
    }
    QueryModel grid(clerk);
    std::vector<DbError> failures;
    grid.setFetchFailureHandler([&](const DbError& e) { failures.push_back(e); });
    grid.setBatchSize(1);
    grid.setSql("select SKLAD from SKLADS order by ID");
    grid.open();
    ASSERT_EQ(grid.rowCount(), 1);
    EndOtherAttachments(target);

    for (int i = 0; i < Rows && grid.canFetchMore(); ++i)
        EXPECT_NO_THROW(grid.fetchMore());
    EXPECT_FALSE(grid.canFetchMore());
    EXPECT_LT(grid.rowCount(), Rows - 7) << "the rows fetched ahead are kept, then it stops";
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), "Главный склад");
    QSignalSpy failed(&grid, &QueryModel::fetchFailed);
    ASSERT_TRUE(failed.wait(2000));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].isConnectionLost()) << failures[0].message().toStdString();

    grid.open();
    grid.fetchAll();
    EXPECT_EQ(grid.rowCount(), Rows - 7);
}

struct ServerFailure {
    const char* name;
    // The connection string, user and password to try, given the database on the server.
    std::function<std::array<QString, 3>(const QString& path)> make;
    bool (DbError::*kind)() const;
    const char* sentence;
    friend void PrintTo(const ServerFailure& c, std::ostream* os) { *os << c.name; }
};

class ServerFailures : public ::testing::TestWithParam<ServerFailure> {};

TEST_P(ServerFailures, SayWhatWentWrongInRussian) {
    const ServerFailure& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = CopyTemplateDatabase(dir.path());
    // The server holds the file while a workstation is attached to it.
    Database holder;
    holder.connect(ServerPrefix() + path);
    const auto [target, user, password] = c.make(path);
    Database db;
    try {
        db.connect(target, user, password);
        FAIL() << "connected";
    } catch (const DbError& e) {
        EXPECT_TRUE((e.*c.kind)()) << e.message().toStdString();
        EXPECT_FALSE(e.isConnectionLost());
        EXPECT_EQ(e.message(), QString::fromUtf8(c.sentence) + "\n" + e.engineText());
    }
    EXPECT_FALSE(db.isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Attaches, ServerFailures,
    ::testing::Values(
        ServerFailure{"WrongPassword",
                      [](const QString& path) -> std::array<QString, 3> {
                          return {ServerPrefix() + path, "SYSDBA", "wrong"};
                      },
                      &DbError::isAccessDenied,
                      "Сервер базы данных не принял имя пользователя и пароль."},
        ServerFailure{"MissingFile",
                      [](const QString& path) -> std::array<QString, 3> {
                          return {ServerPrefix() + path + ".missing", "SYSDBA", "tallowbox"};
                      },
                      &DbError::isFileMissing, "Файл базы данных не найден."},
        ServerFailure{"NoServerOnThePort",
                      [](const QString& path) -> std::array<QString, 3> {
                          return {"localhost/1:" + path, "SYSDBA", "tallowbox"};
                      },
                      &DbError::isNetworkFailure,
                      "Нет связи с сервером базы данных: сервер не отвечает или недоступен по "
                      "сети."},
        // A copy of the program without the server, on the computer where the server runs.
        ServerFailure{"FileHeldByTheServer",
                      [](const QString& path) -> std::array<QString, 3> {
                          return {path, "SYSDBA", "tallowbox"};
                      },
                      &DbError::isOpenedByAnotherProgram,
                      "Файл базы данных уже открыт другой программой: другой копией этой "
                      "программы или сервером базы данных."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
