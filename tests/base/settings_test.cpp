/*
 * These tests cover the functions that read and write single keys of the "Main" section of
 * config.ini and client.ini in the settings folder. Each test points SetSettingsFolder at a fresh
 * temporary folder, lays down raw bytes with put and compares raw bytes with bytes. The checks
 * therefore fix the exact text a write leaves: comments, other sections, line breaks, legacy bytes
 * and the file's own spelling of a key all stay. Reads of a missing file or key give an empty
 * string, and writes return false when they refuse, leaving the file untouched. CheckIniFile tells
 * a missing file from one that cannot be read.
 */
#include "core/base/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own folder for config.ini and client.ini.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs while the settings still
        // point at the program folder.
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
    }
    // An empty folder name sends the functions back to the program folder, as
    // FolderIsTheProgramFolderUnlessSet shows. The next test then cannot inherit a path that
    // QTemporaryDir deletes when the fixture goes.
    void TearDown() override { SetSettingsFolder(QString()); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Bytes go to disk unconverted, so a test can lay down LF-only breaks, a byte order mark or
    // text that is not UTF-8. An ASSERT here returns only from put, not from the test.
    void put(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one
    // compare alike here.
    QByteArray bytes(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, MissingFileOrKeyReadsEmpty) {
    EXPECT_EQ(ReadConfig("NetMode"), QString());
    EXPECT_EQ(ReadClient("Path"), QString());
    // The file holds Path only under [Other]; ReadConfig looks in "Main" alone, so that key still
    // reads empty.
    put("config.ini", "[Main]\r\nNetMode=Server\r\n[Other]\r\nPath=elsewhere\r\n");
    EXPECT_EQ(ReadConfig("Security"), QString());
    // A key of another section is not a key of "Main".
    EXPECT_EQ(ReadConfig("Path"), QString());
    // A read never creates a file: ReadClient above found no client.ini and left none behind.
    EXPECT_FALSE(QFile::exists(path("client.ini")));
}

TEST_F(SettingsTest, WriteCreatesTheFileWithSectionAndKey) {
    // A first write creates the file with a "[Main]" header and CRLF breaks.
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    EXPECT_EQ(bytes("config.ini"), QByteArray("[Main]\r\nNetMode=Server\r\n"));
    ASSERT_TRUE(WriteClient("IP", "shop-pc"));
    EXPECT_EQ(bytes("client.ini"), QByteArray("[Main]\r\nIP=shop-pc\r\n"));
    // Each file keeps its own keys: IP went to client.ini and NetMode went nowhere.
    EXPECT_EQ(ReadConfig("IP"), QString());
    EXPECT_EQ(ReadClient("NetMode"), QString());
}

TEST_F(SettingsTest, FolderIsTheProgramFolderUnlessSet) {
    SetSettingsFolder(QString());
    EXPECT_EQ(SettingsFolder(), QCoreApplication::applicationDirPath());
    SetSettingsFolder(dir.path());
    EXPECT_EQ(SettingsFolder(), dir.path());
}

TEST_F(SettingsTest, ValuesReadBackAsWritten) {
    struct Case {
        const char* key;
        const char* written;
        const char* read;
    };
    // Values holding '=', ',', quotes or a leading ';' must come back whole, so nothing after the
    // key's '=' is taken for a comment or a second key.
    const Case cases[] = {
        {"Check1Row", "Торговля и услуги", "Торговля и услуги"},
        // A list of widths stays one text.
        {"ColsWidth", "10,20,30", "10,20,30"},
        {"Path", "localhost:/home/shop/Korvex5.fdb", "localhost:/home/shop/Korvex5.fdb"},
        {"Formula", "a=b", "a=b"},
        {"Quoted", "\"x\"", "\"x\""},
        {"Semicolon", ";1", ";1"},
        {"Empty", "", ""},
        // Spaces around a value do not count, as in any INI file: " " reads back empty.
        {"Rkv1", " ", ""},
        {"Spaced", "  a b  ", "a b"},
    };
    // Each case writes and reads back at once; the second loop reads all of them again, so no
    // later write may have disturbed an earlier key.
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteConfig(c.key, QString::fromUtf8(c.written))) << c.key;
        EXPECT_EQ(ReadConfig(c.key), QString::fromUtf8(c.read)) << c.key;
    }
    // Rewriting keeps one line per key.
    for (const Case& c : cases)
        EXPECT_EQ(ReadConfig(c.key), QString::fromUtf8(c.read)) << c.key;
    // Counting the name in the raw bytes checks that a single ColsWidth line exists after all nine
    // writes.
    EXPECT_EQ(bytes("config.ini").count("ColsWidth"), 1);
}

TEST_F(SettingsTest, HandEditedFileKeepsEverythingButTheWrittenLine) {
    const QByteArray original = "; settings of the shop\r\n"
                                "[Main]\r\n"
                                "NetMode=Client\r\n"
                                "; widths of the goods grid\r\n"
                                "ColsWidth = 10,20,30\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Path=other\r\n";
    put("config.ini", original);
    // "ColsWidth = 10,20,30" reads as "10,20,30": the spaces around '=' do not count.
    EXPECT_EQ(ReadConfig("ColsWidth"), "10,20,30");

    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    QByteArray expected = original;
    expected.replace("NetMode=Client", "NetMode=Server");
    // Only the NetMode line changes; the comments, the blank line and the spacing of the ColsWidth
    // line stay byte for byte.
    EXPECT_EQ(bytes("config.ini"), expected);

    // A new key goes to the end of its section, before the blank line that ends it.
    ASSERT_TRUE(WriteConfig("Security", "1"));
    // The new line lands after the section's last key and before its closing blank line, not at
    // the end of the file.
    expected.replace("10,20,30\r\n\r\n", "10,20,30\r\nSecurity=1\r\n\r\n");
    EXPECT_EQ(bytes("config.ini"), expected);

    ASSERT_TRUE(WriteConfig("Path", "mine"));
    EXPECT_EQ(ReadConfig("Path"), "mine");
    // Path existed only in [Other], so the write added it to "Main", and the [Other] value is
    // untouched.
    EXPECT_EQ(ReadIniValue(path("config.ini"), "Other", "Path"), "other");
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCase) {
    put("config.ini", "[MAIN]\r\n  netmode =  Client  \r\n");
    EXPECT_EQ(ReadConfig("NetMode"), "Client");
    EXPECT_EQ(ReadConfig("NETMODE"), "Client");
    // The key is found despite "[MAIN]" and "netmode"; the rewritten line drops the spaces around
    // '=' and the value.
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    // The line keeps the file's own spelling of the key.
    EXPECT_EQ(bytes("config.ini"), QByteArray("[MAIN]\r\nnetmode=Server\r\n"));
    put("client.ini", "[main]\r\nПуть=1\r\n");
    // A Cyrillic key also matches in another case, so the comparison covers more than ASCII
    // letters.
    EXPECT_EQ(ReadClient("пУТЬ"), "1");
}

TEST_F(SettingsTest, FirstOfTwoEqualKeysWins) {
    put("config.ini", "[Main]\r\nPath=first\r\nPath=second\r\n[main]\r\nPath=third\r\n");
    EXPECT_EQ(ReadConfig("Path"), "first");
    // Only the first matching line is replaced; the second Path and the second "main" section,
    // which also matches by case, stay as they were.
    ASSERT_TRUE(WriteConfig("Path", "new"));
    EXPECT_EQ(bytes("config.ini"),
              QByteArray("[Main]\r\nPath=new\r\nPath=second\r\n[main]\r\nPath=third\r\n"));
}

TEST_F(SettingsTest, ByteOrderMarkAndLineBreaksAreKept) {
    // A byte order mark, LF-only breaks and no break after the last line.
    put("config.ini", "\xEF\xBB\xBF[Main]\nNetMode=Client");
    EXPECT_EQ(ReadConfig("NetMode"), "Client");
    ASSERT_TRUE(WriteConfig("Security", "0"));
    // The mark stays, the last line gains an LF, and the new line uses LF as the file does.
    EXPECT_EQ(bytes("config.ini"), QByteArray("\xEF\xBB\xBF[Main]\nNetMode=Client\nSecurity=0\n"));
}

TEST_F(SettingsTest, LinesThatAreNotUtf8SurviveAWrite) {
    // A line written in a legacy code page ("Касса" in Windows-1251) must not be garbled by
    // a write of another key.
    const QByteArray legacy = "Check1Row=\xCA\xE0\xF1\xF1\xE0\r\n";
    put("config.ini", "[Main]\r\n" + legacy);
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    // The new key follows the legacy line, whose bytes are copied unchanged.
    EXPECT_EQ(bytes("config.ini"), "[Main]\r\n" + legacy + "NetMode=Server\r\n");
}

TEST_F(SettingsTest, KeysAndTextsThatDoNotFitALineAreRefused) {
    put("config.ini", "[Main]\r\nNetMode=Server\r\n");
    struct Case {
        const char* key;
        const char* text;
    };
    // Refused: an empty or blank key, a key holding '=' or a line break, a key that looks like a
    // section header, and a value with a line break. Each would split or misplace a line.
    const Case cases[] = {{"", "1"},          {"  ", "1"},     {"A=B", "1"},
                          {"A\nB", "1"},      {"[Main]", "1"}, {"NetMode", "Client\r\nX=1"},
                          {"NetMode", "a\nb"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(WriteConfig(QString::fromUtf8(c.key), QString::fromUtf8(c.text))) << c.key;
    }
    // After every refusal the file is byte for byte as it was.
    EXPECT_EQ(bytes("config.ini"), QByteArray("[Main]\r\nNetMode=Server\r\n"));
}

TEST_F(SettingsTest, UnwritableFolderReportsFailure) {
    // A plain file stands where the folder should be, so config.ini cannot be created inside it.
    put("blocker", "a file where a folder should be");
    SetSettingsFolder(path("blocker"));
    EXPECT_FALSE(WriteConfig("NetMode", "Server"));
    EXPECT_EQ(ReadConfig("NetMode"), QString());
}

TEST_F(SettingsTest, UnreadableFileIsNeverReplaced) {
    // Something that exists under the name but cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("config.ini"));
    EXPECT_EQ(ReadConfig("NetMode"), QString());
    EXPECT_FALSE(WriteConfig("NetMode", "Server"));
    // The failed write did not remove what it could not read.
    EXPECT_TRUE(QFileInfo(path("config.ini")).isDir());
}

// Reading a key cannot tell a lost config.ini from a key nobody wrote; the start-up asks this.
TEST_F(SettingsTest, FileStateTellsMissingFromUnreadable) {
    EXPECT_EQ(ConfigFileName(), path("config.ini"));
    EXPECT_EQ(ClientFileName(), path("client.ini"));
    struct Case {
        const char* name;
        std::function<void()> make;
        IniFileState state;
    };
    // An empty file is Readable, a folder is Unreadable, and a link to a file that does not exist
    // counts as Missing.
    const Case cases[] = {
        {"Missing", [] {}, IniFileState::Missing},
        {"Empty", [this] { put("config.ini", ""); }, IniFileState::Readable},
        {"Written", [] { ASSERT_TRUE(WriteConfig("NetMode", "Server")); }, IniFileState::Readable},
        {"Folder", [this] { ASSERT_TRUE(QDir(dir.path()).mkdir("config.ini")); },
         IniFileState::Unreadable},
        {"DanglingLink", [this] { ASSERT_TRUE(QFile::link(path("gone.ini"), path("config.ini"))); },
         IniFileState::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing. remove deletes a file or link and rmdir deletes a folder;
        // whichever does not apply does nothing.
        QFile::remove(path("config.ini"));
        QDir(dir.path()).rmdir("config.ini");
        // make runs inside the SCOPED_TRACE, so a failing ASSERT in a case's setup is reported
        // with that case's name.
        c.make();
        EXPECT_EQ(CheckIniFile(ConfigFileName()), c.state);
    }
}

} // namespace
