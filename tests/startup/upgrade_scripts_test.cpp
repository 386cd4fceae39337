/*
 * These tests run RunUpgradeScripts on a database built from schema.sql alone, or from the already
 * upgraded template. Before each run they copy the real scripts from the source tree, write their
 * own, or leave them out. The checks cover which tables appear, that all four config keys end up
 * "1", and that a key already at "1" skips its script. A bad statement ends its script quietly,
 * and anything that ran before it stays in place.
 */
#include "core/startup/upgrade_scripts.h"
#include "message_recorder.h"
#include "startup_fixture.h"

#include <QFile>

// The one-time upgrades on a database made before them (schema.sql alone), with the script files
// in the current directory or not.

namespace {

// The three arrays line up by index; the LGROUPS.sql file creates the table LGROUPS2, and its key
// is also LGROUPS2.
const char* const Keys[] = {"sprv", "korzina", "TRASHOD", "LGROUPS2"};
const char* const Files[] = {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"};
const char* const Tables[] = {"SPRV", "KORZINA", "TRASHOD", "LGROUPS2"};

class UpgradeScripts : public WorkFolderTest {
protected:
    // A database as it was before any of these upgrades.
    Template databaseTemplate() const override { return Template::Schema; }
    void SetUp() override {
        WorkFolderTest::SetUp();
        dm.Connect(databaseFile());
    }
    void copyScript(const char* name) const {
        // Copies the script from the source tree's db folder into the current directory, where
        // RunUpgradeScripts reads it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEX_SOURCE_DIR "/db/") + name, name)) << name;
    }
    void writeScript(const char* name, const QString& text) const {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Looks the table up in the engine's RDB$RELATIONS catalogue by name, passed as a parameter.
    bool hasTable(const char* table) const {
        return !select("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Name_param1",
                       {{"Name_param1", QString::fromLatin1(table)}})
                    .empty();
    }
    void expectAllKeysSet() const {
        for (const char* key : Keys)
            EXPECT_EQ(ReadConfig(key), "1") << key;
    }
};

TEST_F(UpgradeScripts, ScriptsOfTheCurrentDirectoryAddTheirTablesAndTheSeedRow) {
    for (const char* file : Files)
        copyScript(file);
    MessageRecorder rec;
    RunUpgradeScripts(dm.IBDatabase1);
    for (const char* table : Tables)
        EXPECT_TRUE(hasTable(table)) << table;
    expectAllKeysSet();
    const auto sprv = select("select * from SPRV");
    ASSERT_EQ(sprv.size(), 1u);
    EXPECT_EQ(sprv[0]["ZNAME"].toText(), "Свеча накаливания");
    EXPECT_EQ(sprv[0]["ZBRAND"].toText(), "Febi");
    EXPECT_EQ(sprv[0]["ZCODE"].toText(), "19099");
    EXPECT_EQ(sprv[0]["ANALOGI"].toText(), "F19099,Fe19099,Febi19099,19099F,19099Fe,19099Febi");
}

// With no script files present, no tables are made, yet the keys are still set.
TEST_F(UpgradeScripts, MissingFilesStillSetTheKeys) {
    MessageRecorder rec;
    // Without sprv.sql there is no SPRV for the seed row.
    rec.expectError("Ошибка добавления");
    RunUpgradeScripts(dm.IBDatabase1);
    for (const char* table : Tables)
        EXPECT_FALSE(hasTable(table)) << table;
    expectAllKeysSet();
    EXPECT_TRUE(rec.messages().front().text.contains("PROCSPRV"))
        << rec.messages().front().text.toStdString();

    // A script copied in later is never run.
    for (const char* file : Files)
        copyScript(file);
    // The keys are set now, so this second run skips every script even though the files are
    // present.
    RunUpgradeScripts(dm.IBDatabase1);
    for (const char* table : Tables)
        EXPECT_FALSE(hasTable(table)) << table;
}

TEST_F(UpgradeScripts, BrokenScriptIsSwallowedAndWhatRanBeforeItStays) {
    copyScript("sprv.sql");
    // Only the first statement can run; the bad line stops the script, so NEVER is never made and
    // no error is expected.
    writeScript("TRASHOD.sql", "create table HALF (A integer);\nthis is no statement;\n"
                               "create table NEVER (A integer);\n");
    MessageRecorder rec;
    RunUpgradeScripts(dm.IBDatabase1);
    expectAllKeysSet();
    EXPECT_TRUE(hasTable("HALF"));
    EXPECT_FALSE(hasTable("NEVER"));
    EXPECT_TRUE(hasTable("SPRV"));
}

TEST_F(UpgradeScripts, ScriptIsReadAsUtf8FromTheCurrentDirectory) {
    copyScript("sprv.sql");
    // The Cyrillic literal survives only if the file is read as UTF-8.
    writeScript("LGROUPS.sql", "create table MARK (A varchar(20));\n"
                               "insert into MARK values ('Общая#Общая');\n");
    MessageRecorder rec;
    RunUpgradeScripts(dm.IBDatabase1);
    const auto rows = select("select A from MARK");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["A"].toText(), "Общая#Общая");
}

TEST_F(UpgradeScripts, KeyAlreadySetSkipsItsScript) {
    for (const char* file : Files)
        copyScript(file);
    // Only the scripts whose keys are not yet "1" run: korzina and LGROUPS.
    config({{"sprv", "1"}, {"TRASHOD", "1"}});
    MessageRecorder rec;
    RunUpgradeScripts(dm.IBDatabase1);
    EXPECT_FALSE(hasTable("SPRV"));
    EXPECT_TRUE(hasTable("KORZINA"));
    EXPECT_FALSE(hasTable("TRASHOD"));
    EXPECT_TRUE(hasTable("LGROUPS2"));
}

// On a database that has the tables already each script stops at its first statement; only the
// seed row is new.
class UpgradeScriptsOnUpgraded : public UpgradeScripts {
protected:
    // A database that already has every upgraded table.
    Template databaseTemplate() const override { return Template::Upgraded; }
};

TEST_F(UpgradeScriptsOnUpgraded, RerunChangesNothingButTheSeed) {
    for (const char* file : Files)
        copyScript(file);
    MessageRecorder rec;
    RunUpgradeScripts(dm.IBDatabase1);
    expectAllKeysSet();
    // Still exactly one row: the seed was added, and nothing from the rerun duplicated it.
    EXPECT_EQ(select("select * from SPRV").size(), 1u);
}

} // namespace
