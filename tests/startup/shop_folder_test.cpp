/*
 * Exercises the functions that find the installed share folder, choose the engine's lock folder,
 * locate the user's shop folder and fill that folder with a database, settings and scripts.
 * ShopFolderTest builds both folders inside one temporary directory: `share` mimics
 * `<prefix>/share/korvex`, with files copied from the repository at KORVEX_SOURCE_DIR and made
 * read-only, and `shop` sits under a fake home. Each test calls PrepareShopFolder(shop, share)
 * once or twice and checks what it left. An empty return means success; otherwise it is the
 * message to show. A test that edits a shipped file must first give back the write permission that
 * `ship` took away.
 */
#include "core/base/settings.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/startup/shop_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The installed program's shop folder, made from the files the package ships: here a share
// folder laid out as the package installs it, filled from the repository.

namespace {

// An unopenable file reads as an empty array, so comparing two missing files passes; the shipped
// side always exists because `ship` asserts each copy.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the open succeeded and every byte was written; Truncate drops any earlier content.
bool writeText(const QString& file, const QByteArray& text) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Shipped under share/db, but expected at the top level of the shop folder after preparation.
const char* const ShippedScripts[] = {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"};

} // namespace

class ShopFolderTest : public ::testing::Test {
protected:
    // Everything lives under `dir`, so each test starts from nothing and leaves nothing behind.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        share = dir.filePath("usr/share/korvex");
        shop = dir.filePath("home/.local/share/korvex/shop");
        ASSERT_TRUE(QDir().mkpath(share + "/db"));
        const QDir source(KORVEX_SOURCE_DIR);
        ship(source.filePath("db/create_database.sh"), "db/create_database.sh");
        ship(source.filePath("db/schema.sql"), "db/schema.sql");
        for (const char* script : ShippedScripts)
            ship(source.filePath(QStringLiteral("db/") + script), QStringLiteral("db/") + script);
        ship(source.filePath("app/config.ini"), "config.ini");
        ship(source.filePath("core/startup/resources/nophoto.jpg"), "nophoto.jpg");
        ship(source.filePath("stock/resources/example.xls"), "example.xls");
    }
    // An ASSERT in this helper returns only from `ship`, not from SetUp, so the following files
    // are still copied and the failure is reported under the target name.
    void ship(const QString& from, const QString& to) {
        const QString target = QDir(share).filePath(to);
        ASSERT_TRUE(QFile::copy(from, target)) << to.toStdString();
        // Installed files are read-only to the user.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOwner);
    }
    QString inShop(const QString& name) const { return QDir(shop).filePath(name); }
    QString shipped(const QString& name) const { return QDir(share).filePath(name); }

    QTemporaryDir dir;
    QString share, shop;
};

// Expects InstalledShareFolder to return `<root>/usr/share/korvex` for a program in
// `<root>/usr/bin` only when the schema exists there and no config.ini sits beside the program. An
// empty string means there is no installed share folder.
TEST(InstalledShareFolder, OnlyBesideAShareFolderAndWithoutConfigBesideTheProgram) {
    struct Case {
        const char* name;
        bool schema;       // <prefix>/share/korvex/db/schema.sql present
        bool configBeside; // config.ini beside the program file
        bool installed;
    };
    const Case cases[] = {
        {"installed", true, false, true},
        {"working folder with its config.ini", true, true, false},
        {"no share folder", false, false, false},
    };
    // A fresh root for each case keeps files from one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString program = root.filePath("usr/bin");
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.schema) {
            ASSERT_TRUE(QDir().mkpath(root.filePath("usr/share/korvex/db")));
            // Only the schema's presence is tested; its content does not matter here.
            ASSERT_TRUE(writeText(root.filePath("usr/share/korvex/db/schema.sql"), "\n"));
        }
        if (c.configBeside) {
            ASSERT_TRUE(writeText(QDir(program).filePath("config.ini"), "[Main]\n"));
        }

        const QString found = InstalledShareFolder(program);
        if (c.installed) {
            EXPECT_EQ(found, root.filePath("usr/share/korvex"));
        } else {
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        }
    }
}

// EngineLockFolder returns an empty string while the shared folder is usable or absent, and the
// user's own folder only when something other than a folder stands in its place.
TEST(EngineLockFolder, TheUsersOwnOnlyWhenTheSharedOneCannotBeUsed) {
    struct Case {
        const char* name;
        const char* shared; // what stands at the shared folder's place: "dir", "file", "none"
        bool own;
    };
    const Case cases[] = {
        {"usable shared folder", "dir", false},
        {"missing, so made by the engine", "none", false},
        {"not a folder", "file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString shared = root.filePath("firebird");
        // Compared through QByteArray because `==` on two `const char*` would compare addresses,
        // not text.
        if (QByteArray(c.shared) == "dir") {
            ASSERT_TRUE(QDir().mkpath(shared));
        } else if (QByteArray(c.shared) == "file") {
            ASSERT_TRUE(writeText(shared, "\n"));
        }
        const QString own = root.filePath("own/firebird");
        EXPECT_EQ(EngineLockFolder(shared, own), c.own ? own : QString());
    }
}

TEST_F(ShopFolderTest, UserShopFolderIsInTheUsersDataFolder) {
    // qgetenv gives a null array when the variable is unset, which tells "unset" from "set to
    // empty" when it is restored below.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString folder = UserShopFolder();
    // Restored before the check, so a failing expectation cannot leave the variable changed for
    // later tests.
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    // For example, XDG_DATA_HOME `<dir>/data` gives `<dir>/data/korvex/shop`.
    EXPECT_EQ(folder, dir.filePath("data") + "/korvex/shop");
}

TEST_F(ShopFolderTest, FirstStartMakesTheFolderFromTheShippedFiles) {
    ASSERT_EQ(PrepareShopFolder(shop, share), QString());

    EXPECT_TRUE(QFileInfo(inShop("Archive")).isDir());
    EXPECT_EQ(readAll(inShop("config.ini")), readAll(shipped("config.ini")));
    // The shipped config.ini is read-only, but the copy must be writable because the start-up
    // writes its settings there.
    EXPECT_TRUE(QFileInfo(inShop("config.ini")).isWritable());
    for (const char* script : ShippedScripts)
        EXPECT_EQ(readAll(inShop(script)), readAll(shipped(QStringLiteral("db/") + script)))
            << script;
    EXPECT_EQ(readAll(inShop("nophoto.jpg")), readAll(shipped("nophoto.jpg")));
    EXPECT_EQ(readAll(inShop("example.xls")), readAll(shipped("example.xls")));
    // No hidden .fdb file may stay beside the new database.
    EXPECT_EQ(QDir(shop).entryList({".*.fdb"}, QDir::Files | QDir::Hidden), QStringList());

    // The schema's database, empty and ready for the program's own upgrades.
    Database db;
    db.connect(inShop("Korvex5.fdb"));
    Query goods(db, "select count(*) from MAINLIST");
    const auto rows = goods.fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    // One row with a count of zero shows the schema's tables exist and hold no data.
    EXPECT_EQ(rows[0][0].toInt(), 0);
    // Made quickly with the disk writes deferred, but a shop's commits must reach the disk.
    Query writes(db, "select MON$FORCED_WRITES from MON$DATABASE");
    EXPECT_EQ(writes.fetchAll().at(0)[0].toInt(), 1);
}

// Run twice. The database rows, config.ini and example.xls changed by the shop survive, but the
// scripts are overwritten from the share folder.
TEST_F(ShopFolderTest, LaterStartsKeepDatabaseAndSettingsAndRefreshTheScripts) {
    ASSERT_EQ(PrepareShopFolder(shop, share), QString());
    {
        Database db;
        db.connect(inShop("Korvex5.fdb"));
        db.execute("insert into SKLADS (ID, SKLAD) values (77, 'Склад у дороги')");
    }
    ASSERT_TRUE(writeText(inShop("config.ini"), "[Main]\nNetMode=Client\n"));
    ASSERT_TRUE(writeText(inShop("sprv.sql"), "-- changed by hand\n"));
    ASSERT_TRUE(writeText(inShop("example.xls"), "the shop's own sample"));

    ASSERT_EQ(PrepareShopFolder(shop, share), QString());

    EXPECT_EQ(readAll(inShop("example.xls")), QByteArray("the shop's own sample"));

    EXPECT_EQ(readAll(inShop("config.ini")), QByteArray("[Main]\nNetMode=Client\n"));
    EXPECT_EQ(readAll(inShop("sprv.sql")), readAll(shipped("db/sprv.sql")));
    Database db;
    db.connect(inShop("Korvex5.fdb"));
    Query kept(db, "select count(*) from SKLADS where SKLAD = 'Склад у дороги'");
    EXPECT_EQ(kept.fetchAll().at(0)[0].toInt(), 1);
}

TEST_F(ShopFolderTest, ANewDatabaseBesideKeptSettingsGetsItsUpgradesAgain) {
    ASSERT_EQ(PrepareShopFolder(shop, share), QString());
    // The first five keys mark one-time upgrades as done; Check1Row is an ordinary shop setting
    // that must survive.
    const IniValues done = {{"ChangeBD", "1"}, {"sprv", "1"},     {"korzina", "1"},
                            {"TRASHOD", "1"},  {"LGROUPS2", "1"}, {"Check1Row", "Наш магазин"}};
    ASSERT_TRUE(WriteIniValues(inShop("config.ini"), "Main", done));
    ASSERT_TRUE(QFile::remove(inShop("Korvex5.fdb")));

    ASSERT_EQ(PrepareShopFolder(shop, share), QString());

    EXPECT_TRUE(QFileInfo::exists(inShop("Korvex5.fdb")));
    // Cleared marks make the start-up apply the upgrades to the new, unupgraded database, while
    // other settings stay.
    for (const char* key : {"ChangeBD", "sprv", "korzina", "TRASHOD", "LGROUPS2"})
        EXPECT_EQ(ReadIniValue(inShop("config.ini"), "Main", key), QString()) << key;
    EXPECT_EQ(ReadIniValue(inShop("config.ini"), "Main", "Check1Row"), "Наш магазин");
}

TEST_F(ShopFolderTest, AFailedDatabaseLeavesNoFileAndSaysWhy) {
    // `ship` left the schema read-only; without this, writing the broken SQL would fail.
    QFile::setPermissions(shipped("db/schema.sql"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(writeText(shipped("db/schema.sql"), "create table BROKEN (;\n"));

    const QString error = PrepareShopFolder(shop, share);

    EXPECT_TRUE(error.startsWith("Не удалось создать базу данных " + inShop("Korvex5.fdb")))
        << error.toStdString();
    // After a failed creation no database, hidden file or config.ini is left in the shop folder.
    EXPECT_FALSE(QFileInfo::exists(inShop("Korvex5.fdb")));
    EXPECT_EQ(QDir(shop).entryList({"*.fdb", ".*.fdb"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(inShop("config.ini")));
}

TEST_F(ShopFolderTest, AFolderThatCannotBeMadeIsNamed) {
    // A file where the shop folder's parent should be.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("home/.local/share")));
    // A plain file at `korvex` makes every folder below it impossible to create. The message names
    // the Archive path, not the shop folder itself.
    ASSERT_TRUE(writeText(dir.filePath("home/.local/share/korvex"), "a file\n"));

    EXPECT_EQ(PrepareShopFolder(shop, share),
              QStringLiteral("Не удалось создать папку %1.").arg(inShop("Archive")));
}
