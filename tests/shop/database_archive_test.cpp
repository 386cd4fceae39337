#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/shop/database_archive.h"
#include "startup/startup_fixture.h"

#include <QFile>

// The dated copy of the database file: its name, its content, one copy a day, and the connection
// given back afterwards.

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ArchiveFileName, IsTheShortDateInTheArchiveFolder) {
    EXPECT_EQ(ArchiveFileName(QDate(2024, 2, 29)), "Archive/29.02.2024.zip");
    EXPECT_EQ(ArchiveFileName(QDate(2025, 1, 5)), "Archive/05.01.2025.zip");
}

class DatabaseArchive : public WorkFolderTest {
protected:
    QString codeIn(const QString& archive, int id) {
        UnpackFile(archive, "copy.fdb");
        Database copy;
        copy.connect(folder + "/copy.fdb");
        Query q(copy, "select ZCODE from MAINLIST where ID = :Name_param1");
        q.setParam("Name_param1", id);
        const auto row = q.first();
        return row ? (*row)["ZCODE"].toText() : QString();
    }
    ClockOverride clock{QDateTime(QDate(2024, 2, 29), QTime(18, 30))};
};

TEST_F(DatabaseArchive, CopyUnpacksToTheFileItWasMadeOf) {
    const QByteArray before = Bytes(databaseFile());
    ArchiveDatabase(dm); // not connected: nothing to close or open again
    EXPECT_FALSE(dm.Connected());
    ASSERT_TRUE(QFile::exists("Archive/29.02.2024.zip"));
    UnpackFile("Archive/29.02.2024.zip", "copy.fdb");
    EXPECT_EQ(Bytes("copy.fdb"), before);
}

TEST_F(DatabaseArchive, ConnectionIsGivenBackWithTheSameString) {
    dm.Connect("localhost:" + databaseFile());
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'FIRST')");
    ArchiveDatabase(dm);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());
    EXPECT_EQ(codeIn("Archive/29.02.2024.zip", 1), "FIRST");
}

TEST_F(DatabaseArchive, LaterCopyOfTheSameDayReplacesTheEarlier) {
    dm.Connect(databaseFile());
    exec("insert into MAINLIST (ID, ZCODE) values (1, 'MORNING')");
    ArchiveDatabase(dm);
    exec("insert into MAINLIST (ID, ZCODE) values (2, 'EVENING')");
    ArchiveDatabase(dm);
    EXPECT_EQ(QDir("Archive").entryList(QDir::Files), QStringList({"29.02.2024.zip"}));
    EXPECT_EQ(codeIn("Archive/29.02.2024.zip", 2), "EVENING");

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

TEST_F(DatabaseArchive, FailedCopyStillReconnects) {
    QFile blocker("Archive"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dm.Connect(databaseFile());
    EXPECT_THROW(ArchiveDatabase(dm), ArchiveError);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), databaseFile());
}

} // namespace
