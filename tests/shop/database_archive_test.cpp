#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_restore.h"
#include "startup/startup_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

#include <functional>
#include <memory>
#include <vector>

// The dated copy of the database file: its name, its content, one copy a day, and the connection
// given back afterwards.

namespace {

TEST(ArchiveFileName, IsTheShortDateInTheArchiveFolder) {
    EXPECT_EQ(ArchiveFileName(QDate(2024, 2, 29)), "Archive/29.02.2024.zip");
    EXPECT_EQ(ArchiveFileName(QDate(2025, 1, 5)), "Archive/05.01.2025.zip");
}

class DatabaseArchive : public WorkFolderTest {
protected:
    // The copy as a restore would put it back: unpacked, and opened without anything beside it.
    QStringList codesIn(const QString& archive) {
        UnpackFile(archive, "copy.fdb");
        Database copy;
        copy.connect(folder + "/copy.fdb");
        QStringList codes;
        for (const Row& r : Query(copy, "select ZCODE from MAINLIST order by ID").fetchAll())
            codes << r["ZCODE"].toText();
        return codes;
    }
    // The live database is back at normal work: no longer held for a copy, its delta merged.
    void expectReleased() {
        EXPECT_FALSE(QFile::exists(databaseFile() + ".delta"));
        EXPECT_EQ(select("select MON$BACKUP_STATE from MON$DATABASE")[0][0].toInt(), 0);
    }
    ClockOverride clock{QDateTime(QDate(2024, 2, 29), QTime(18, 30))};
};

TEST_F(DatabaseArchive, WithoutConnectionACopyIsTakenOverOneOfItsOwn) {
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'FIRST')");
    ArchiveDatabase(dm);
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(codesIn("Archive/29.02.2024.zip"), QStringList({"FIRST"}));
    EXPECT_EQ(QFile("copy.fdb").size(), QFile(databaseFile()).size());
    expectReleased();
}

// The copy no longer needs the connection closed: the goods grid the clerk looks at stays open.
TEST_F(DatabaseArchive, ConnectionAndItsGridsStayOpen) {
    dm.Connect("localhost:" + databaseFile());
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'FIRST')");
    dm.IBQuery1->open();
    ASSERT_EQ(dm.IBQuery1->rowCount(), 1);
    ArchiveDatabase(dm);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());
    EXPECT_TRUE(dm.IBQuery1->isOpen());
    EXPECT_EQ(codesIn("Archive/29.02.2024.zip"), QStringList({"FIRST"}));
    expectReleased();
}

// Writes made while the file is copied go to the delta file: the copy is the database as committed
// when it began, and the live database keeps every write once the delta is merged back.
TEST_F(DatabaseArchive, CopyIsTheDatabaseAsCommittedWhenItBegan) {
    dm.Connect(databaseFile());
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'BEFORE')");
    Database other;
    other.connect(databaseFile());
    ArchiveOptions options;
    bool wrote = false;
    options.copyProgress = [&](qint64, qint64) {
        if (wrote)
            return;
        wrote = true;
        EXPECT_TRUE(QFile::exists(databaseFile() + ".delta"));
        other.execute("insert into MAINLIST (ID, ZCODE) values (2, 'DURING')");
    };
    ArchiveDatabase(dm, options);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(codesIn("Archive/29.02.2024.zip"), QStringList({"BEFORE"}));
    other.disconnect();
    QStringList live;
    for (const Row& r : select("select ZCODE from MAINLIST order by ID"))
        live << r["ZCODE"].toText();
    EXPECT_EQ(live, QStringList({"BEFORE", "DURING"}));
    expectReleased();
}

// Another workstation writes all the while the file is packed, each row in a transaction of its
// own: the archive holds exactly the rows committed before it began (the first ones written, none
// missing, none half-written), each as the live database holds it, and restoring it gives that
// database back. Bounded: the writer stops after a few hundred rows.
TEST_F(DatabaseArchive, ArchiveTakenUnderWritesRestoresTheDatabaseAsItWas) {
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    dm.Connect(databaseFile());
    constexpr int most = 400;
    std::atomic_int written{0};
    std::atomic_bool stop{false};
    std::thread writer([&] {
        Database other;
        other.connect(databaseFile());
        for (int i = 1; i <= most && !stop.load(); ++i) {
            other.execute(QStringLiteral("insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT) values "
                                         "(%1, 'W%1', 'Строка %1', %1)")
                              .arg(i));
            written = i;
        }
    });
    auto waitForRows = [&](int rows) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (written.load() < rows && written.load() < most &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    waitForRows(20);
    const int beforeArchive = written.load();
    int duringArchive = -1;
    ArchiveOptions options;
    options.copyProgress = [&](qint64, qint64) {
        if (duringArchive >= 0)
            return;
        const int at = written.load();
        waitForRows(at + 20); // rows committed while the file is held
        duringArchive = written.load();
    };
    ArchiveDatabase(dm, options);
    stop = true;
    writer.join();
    ASSERT_GT(duringArchive, beforeArchive);
    expectReleased();

    const QString columns = QStringLiteral("select ID, ZCODE, ZNAME, ZCOUNT from MAINLIST");
    UnpackFile("Archive/29.02.2024.zip", "copy.fdb");
    std::vector<Row> archived;
    {
        Database copy;
        copy.connect(folder + "/copy.fdb");
        archived = Query(copy, columns + " order by ID").fetchAll();
    }
    ASSERT_GE(int(archived.size()), beforeArchive);
    ASSERT_LT(int(archived.size()), duringArchive);
    const std::vector<Row> live = select(columns + " where ID <= :Name_param1 order by ID",
                                         {{"Name_param1", Value(qint64(archived.size()))}});
    ASSERT_EQ(live.size(), archived.size());
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(archived[i]["ID"].toInt(), int(i) + 1);
        for (const char* column : {"ZCODE", "ZNAME", "ZCOUNT"})
            EXPECT_EQ(archived[i][column].toText(), live[i][column].toText()) << column;
    }

    RestoreDatabase(dm, "29.02.2024");
    ASSERT_TRUE(dm.Connected());
    const std::vector<Row> restored = select(columns + " order by ID");
    ASSERT_EQ(restored.size(), archived.size());
    for (size_t i = 0; i < restored.size(); ++i)
        EXPECT_EQ(restored[i]["ZCODE"].toText(), archived[i]["ZCODE"].toText());
}

TEST_F(DatabaseArchive, OtherAttachmentsAreToldBeforeTheCopy) {
    dm.Connect(databaseFile());
    for (int others : {0, 1, 2}) {
        SCOPED_TRACE(others);
        std::vector<std::unique_ptr<Database>> workstations;
        for (int i = 0; i < others; ++i) {
            workstations.push_back(std::make_unique<Database>());
            workstations.back()->connect(databaseFile());
        }
        EXPECT_EQ(OtherAttachmentCount(dm.IBDatabase1), others);
        std::vector<int> told;
        ArchiveOptions options;
        options.othersAttached = [&](int count) {
            told.push_back(count);
            // Told before the file is held for the copy.
            EXPECT_FALSE(QFile::exists(databaseFile() + ".delta"));
        };
        ArchiveDatabase(dm, options);
        EXPECT_EQ(told, others ? std::vector<int>{others} : std::vector<int>{});
    }
}

TEST_F(DatabaseArchive, LaterCopyOfTheSameDayReplacesTheEarlier) {
    dm.Connect(databaseFile());
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'MORNING')");
    ArchiveDatabase(dm);
    exec("insert into MAINLIST (ID, ZCODE) values (2, 'EVENING')");
    ArchiveDatabase(dm);
    EXPECT_EQ(QDir("Archive").entryList(QDir::Files | QDir::Hidden),
              QStringList({"29.02.2024.zip"}));
    EXPECT_EQ(codesIn("Archive/29.02.2024.zip"), QStringList({"MORNING", "EVENING"}));

    const ClockOverride nextDay(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    ArchiveDatabase(dm);
    EXPECT_EQ(QDir("Archive").entryList(QDir::Files, QDir::Name),
              QStringList({"01.03.2024.zip", "29.02.2024.zip"}));
}

TEST_F(DatabaseArchive, MissingFileIsRefusedWithoutTouchingTheConnection) {
    ASSERT_TRUE(QDir().mkdir("server"));
    ASSERT_TRUE(QFile::rename(databaseFile(), folder + "/server/Korvex5.fdb"));
    dm.Connect(folder + "/server/Korvex5.fdb");
    try {
        ArchiveDatabase(dm);
        FAIL() << "no ArchiveError";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.message().contains("Korvex5.fdb")) << e.message().toStdString();
    }
    EXPECT_TRUE(dm.Connected());
    EXPECT_FALSE(QDir("Archive").exists());
}

// The current folder's file is copied even when the connection is to another one (a client
// with a file of its own): held over a connection of its own, not over the client's.
TEST_F(DatabaseArchive, ConnectionToAnotherFileIsLeftAlone) {
    ASSERT_TRUE(QDir().mkdir("server"));
    CopyTemplateDatabase(folder + "/server");
    dm.Connect(folder + "/server/Korvex5.fdb");
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'LOCAL')");
    ArchiveDatabase(dm);
    EXPECT_EQ(dm.DatabaseName(), folder + "/server/Korvex5.fdb");
    EXPECT_EQ(codesIn("Archive/29.02.2024.zip"), QStringList({"LOCAL"}));
    EXPECT_FALSE(QFile::exists(folder + "/server/Korvex5.fdb.delta"));
    expectReleased();
}

// A copy that fails, whatever the step, keeps the day's earlier copy and the connection, leaves
// nothing half-made in "Archive" and lets the database go back to normal work.
TEST_F(DatabaseArchive, FailedCopyKeepsTheEarlierOneAndReleasesTheDatabase) {
    struct Case {
        const char* name;
        std::function<void(ArchiveOptions&)> fail;
    };
    const Case cases[] = {
        {"ReadFailsWhileHeld",
         [](ArchiveOptions& o) {
             o.copyProgress = [](qint64, qint64) { throw ArchiveError("Ошибка чтения файла"); };
         }},
        {"ArchiveNameTakenByAFolder",
         [](ArchiveOptions&) { ASSERT_TRUE(QDir().mkpath("Archive/29.02.2024.zip")); }},
        {"RefusedForAnUnreadableDatabase", [](ArchiveOptions&) { SetDatabaseUnreadable(true); }},
    };
    dm.Connect(databaseFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir("Archive").removeRecursively();
        ASSERT_TRUE(QDir().mkdir("Archive"));
        ArchiveOptions options;
        c.fail(options);
        const bool folderTaken = QFileInfo("Archive/29.02.2024.zip").isDir();
        if (!folderTaken) {
            QFile earlier("Archive/29.02.2024.zip");
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier copy");
        }
        const QStringList before =
            QDir("Archive").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_THROW(ArchiveDatabase(dm, options), ArchiveError);
        SetDatabaseUnreadable(false);
        EXPECT_EQ(QDir("Archive").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  before);
        if (!folderTaken) {
            QFile earlier("Archive/29.02.2024.zip");
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), QByteArray("earlier copy"));
        }
        EXPECT_TRUE(dm.Connected());
        expectReleased();
    }
}

TEST_F(DatabaseArchive, FailedCopyKeepsTheConnection) {
    QFile blocker("Archive"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dm.Connect(databaseFile());
    EXPECT_THROW(ArchiveDatabase(dm), ArchiveError);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), databaseFile());
}

} // namespace
