#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_restore.h"
#include "core/shop/goods_search_index.h"
#include "startup/startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <unistd.h>

// Putting a dated archive back in place of the database: the archive's data comes back, the
// replaced file is kept, and a bad archive or a refused restore leaves the database as it was.

namespace {

class DatabaseRestore : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        exec("insert into MAINLIST (ID, ZCODE) values (1, 'ARCHIVED')");
        ArchiveDatabase(dm);
        exec("insert into MAINLIST (ID, ZCODE) values (2, 'LATER')");
        dm.Connect(databaseFile());
    }
    QStringList codes() {
        QStringList list;
        for (const Row& r :
             Query(dm.IBDatabase1, "select ZCODE from MAINLIST order by ID").fetchAll())
            list << r["ZCODE"].toText();
        return list;
    }
    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList keptCopies() const {
        return QDir(folder).entryList({"Korvex5.fdb.*.bak"}, QDir::Files);
    }
    // Nothing of a refused restore is left in the folder: no kept copy, no unpacked file.
    void expectUntouched() {
        EXPECT_TRUE(dm.Connected());
        EXPECT_EQ(codes(), QStringList({"ARCHIVED", "LATER"}));
        EXPECT_TRUE(keptCopies().isEmpty());
        EXPECT_TRUE(
            QDir(folder).entryList({".Korvex5-restore-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    ClockOverride clock{QDateTime(QDate(2024, 2, 29), QTime(18, 30))};
};

TEST_F(DatabaseRestore, TheArchivesDataIsBackAndTheReplacedFileKept) {
    const QString kept = RestoreDatabase(dm, "29.02.2024");
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));
    EXPECT_EQ(QFileInfo(kept).fileName(), "Korvex5.fdb.29.02.2024-18.30.00.bak");
    Database old;
    old.connect(kept);
    EXPECT_EQ(Query(old, "select count(*) from MAINLIST").first().value()[0].toInt(), 2);
}

// Archives packed by earlier versions of the program, at zlib's level 9 from a full copy of the
// file, restore as they always did.
TEST_F(DatabaseRestore, AnArchiveOfAnEarlierVersionIsRestored) {
    UnpackFile("Archive/29.02.2024.zip", "unpacked.fdb");
    const QByteArray file = readFile("unpacked.fdb");
    // The same zlib stream the earlier versions wrote, after their length in little-endian order.
    const QByteArray stream = qCompress(file, 9).mid(4);
    QByteArray old(4, '\0');
    for (int i = 0; i < 4; ++i)
        old[i] = static_cast<char>((quint32(file.size()) >> (8 * i)) & 0xFF);
    writeFile("Archive/28.02.2024.zip", old + stream);
    RestoreDatabase(dm, "28.02.2024");
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));
}

// Every workstation's search index followed the database that was replaced: this one's is thrown
// away, another's refuses to catch up (and is then rebuilt).
// Another program attaching while the archive is unpacked is refused by the engine, so that it
// cannot go on working in the file that is put aside; afterwards the kept file is a working
// database again, and the restored file has the mode, owner and group of the one it replaced.
TEST_F(DatabaseRestore, NobodyGetsInDuringTheReplacementAndTheFileKeepsItsAccess) {
    const QString file = databaseFile();
    // Root gives the file away, as a server workstation's file may belong to another user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFileInfo before(file);
    std::vector<DbError> refused;
    const QString kept = RestoreDatabase(dm, "29.02.2024", [&](qint64, qint64) {
        if (!refused.empty())
            return;
        Database other;
        try {
            other.connect(file);
            ADD_FAILURE() << "attached while the file is replaced";
        } catch (const DbError& e) {
            refused.push_back(e);
        }
    });
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].isShutDown()) << refused[0].message().toStdString();
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));

    const QFileInfo after(file);
    EXPECT_EQ(after.permissions(), before.permissions());
    EXPECT_EQ(after.ownerId(), before.ownerId());
    EXPECT_EQ(after.groupId(), before.groupId());

    Database old;
    old.connect(kept);
    EXPECT_EQ(Query(old, "select count(*) from MAINLIST").first().value()[0].toInt(), 2);
}

// The archive mends a database file that no longer opens: there is nobody to keep out of it.
TEST_F(DatabaseRestore, ADamagedDatabaseIsReplacedToo) {
    dm.Disconnect();
    const QByteArray whole = readFile(databaseFile());
    writeFile(databaseFile(), whole.left(whole.size() / 3));
    const QString kept = RestoreDatabase(dm, "29.02.2024");
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));
    EXPECT_EQ(readFile(kept), whole.left(whole.size() / 3));
}

TEST_F(DatabaseRestore, SearchIndexesOfTheReplacedDatabaseAreNotUsed) {
    const QString otherFile = QDir(folder).filePath("other.index");
    ASSERT_TRUE(GoodsSearchIndex::build(dm.IBDatabase1, otherFile));
    std::unique_ptr<GoodsSearchIndex> other = GoodsSearchIndex::open(otherFile);
    ASSERT_TRUE(other);
    dm.SearchIndex.prepare();
    dm.SearchIndex.waitForBackground();
    ASSERT_TRUE(dm.SearchIndex.ready());
    const QString own = GoodsSearchIndexFile(SettingsFolder(), dm.DatabaseName());
    ASSERT_TRUE(QFile::exists(own));

    RestoreDatabase(dm, "29.02.2024");
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_FALSE(other->catchUp(dm.IBDatabase1));
    dm.SearchIndex.prepare();
    dm.SearchIndex.waitForBackground();
    GoodsSearchIndex* rebuilt = dm.SearchIndex.ready();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->candidates("LATER", "LATER"), std::vector<qint64>{});
    EXPECT_EQ(rebuilt->candidates("ARCHIVED", "ARCHIVED"), std::vector<qint64>{1});
}

TEST_F(DatabaseRestore, ABadArchiveLeavesTheDatabaseConnectedAndUntouched) {
    const QByteArray good = readFile("Archive/29.02.2024.zip");
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    QFile text("notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database, but packed as one\n");
    text.close();
    PackFile("notes.txt", "Archive/03.03.2024.zip");
    const struct {
        const char* name;
        std::optional<QByteArray> bytes; // none: the archive is already there
    } cases[] = {
        {"01.03.2024", good.left(good.size() / 2)}, // truncated
        {"02.03.2024", random},
        {"03.03.2024", std::nullopt}, // a good archive of something else
        {"04.03.2024", QByteArray()}, // empty
        {"05.03.2024", std::nullopt}, // no such archive
    };
    for (const auto& c : cases) {
        if (c.bytes)
            writeFile(QString("Archive/%1.zip").arg(c.name), *c.bytes);
        EXPECT_THROW(RestoreDatabase(dm, c.name), ArchiveError) << c.name;
        expectUntouched();
    }
}

TEST_F(DatabaseRestore, RefusedOnAClientWorkstation) {
    ASSERT_TRUE(WriteConfig("NetMode", "Client"));
    try {
        RestoreDatabase(dm, "29.02.2024");
        ADD_FAILURE() << "restored on a client";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.message().contains("только на сервере")) << e.message().toStdString();
    }
    expectUntouched();
}

TEST_F(DatabaseRestore, RefusedWhileAnotherConnectionIsAttached) {
    Database other;
    other.connect(databaseFile());
    try {
        RestoreDatabase(dm, "29.02.2024");
        ADD_FAILURE() << "restored under another attachment";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.message().contains("другие рабочие места (1)")) << e.message().toStdString();
    }
    expectUntouched();
    other.disconnect();
    RestoreDatabase(dm, "29.02.2024");
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));
}

TEST_F(DatabaseRestore, WithoutAConnectionTheRestoredFileIsOpenedAfterwards) {
    dm.Disconnect();
    RestoreDatabase(dm, "29.02.2024");
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(codes(), QStringList({"ARCHIVED"}));
}

TEST_F(DatabaseRestore, ArchivesAreListedOldestFirstAndOnlyZipFiles) {
    for (const char* name : {"15.01.2025.zip", "03.03.2023.zip", "01.02.2024.zip", "readme.txt",
                             "05.05.2024.zip.part", "copy.zip"})
        writeFile(QString("Archive/") + name, "x");
    EXPECT_EQ(ListArchives(),
              QStringList({"03.03.2023", "01.02.2024", "29.02.2024", "15.01.2025", "copy.zip"}));
}

TEST_F(DatabaseRestore, NoArchiveFolderListsNothing) {
    ASSERT_TRUE(QDir("Archive").removeRecursively());
    EXPECT_TRUE(ListArchives().isEmpty());
}

} // namespace
