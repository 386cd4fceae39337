/*
 * Tests ConvertGoodsGroups and RunGroupConversion against a database in the work folder. SetUp
 * inserts eight MAINLIST rows: five that the conversion must take (1, 2, 3, 4, 8) and three that
 * it must leave alone. expectConverted then checks every column, using a clock fixed at
 * 29.02.2024. The plain tests call ConvertGoodsGroups with callbacks that collect progress texts
 * and failure messages. The window tests register a TForm87 so that RunGroupConversion shows its
 * progress there; they then check the archive copy, the ChangeBD setting, the cursor and the
 * connection. A second connection holding an uncommitted update makes one row refuse the write.
 */
#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/shop/group_conversion.h"
#include "core/startup/group_conversion_run.h"
#include "core/startup/progress_window.h"
#include "core/ui/forms.h"
#include "message_recorder.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

// The one-time goods group conversion: which rows it takes, what it writes, its progress, the
// copy of the database it makes first, and the window that shows it.

namespace {

// Arbitrary bytes for PHOTO1; they only need to come back unchanged after the conversion has
// rewritten the row.
const QByteArray Picture("\xFF\xD8\xFF\xE0 not much of a JPEG", 24);

class GroupConversion : public WorkFolderTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because the inserts below need its database.
        WorkFolderTest::SetUp();
        // 1: every column filled; 2, 3: empty fields that get defaults (NULL, empty text).
        exec("insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, "
             "ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, ZPRIMECHANIE, ZPHOTOS, ZNAMEPHOTOS, "
             "ZNUMNKL, ZSKLAD, ZSHTRIHCODE, PHOTO1) values (1, 'C1', 'Фильтр', 'A7,B8,', "
             "'Полка 1', 'Bosch', 'Поставщик', '2020-01-02', 5, 10.5, 12.75, 52.5, '$', 'прим', "
             "'есть', 'x.jpg', 'N-1', 'Склад 2', '4000000000001', :Name_param1)",
             {{"Name_param1", Value::blob(Picture)}});
        // Row 2 has an empty group text and row 3 a single space; the conversion takes both as
        // having no group.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS) values (2, 'C2', '')");
        // Row 3 also has an empty currency and an empty store, which receive Лей and Главный склад
        // just as row 2's NULLs do.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS, ZODOPLATI, ZSKLAD, ZPHOTOS) "
             "values (3, 'C3', ' ', '', '', 'нет')");
        // The capitalised Нет is taken, and the row's own currency, Euro, is kept.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS, ZODOPLATI) values (4, 'C4', 'Нет', "
             "'Euro')");
        // Not taken: no group text at all, a group already, another letter case of "Нет".
        exec("insert into MAINLIST (ID, ZCODE, ZPHOTOS) values (5, 'C5', 'есть')");
        // A group already in the Группа#Подгруппа form is left as it is, ZPHOTOS included.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS, ZPHOTOS) values (6, 'C6', "
             "'Группа#Подгруппа', 'есть')");
        // Lower-case нет does not match, so only the capitalised form is taken.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS) values (7, 'C7', 'нет')");
        // Taken: "jpg" in any letter case, anywhere in the text.
        exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS) values (8, 'C8', 'PHOTO.JPG')");
    }

    // An ID with no row gives an empty Row rather than a failure.
    Row goods(int id) const {
        const auto rows =
            select("select * from MAINLIST where ID = :Name_param1", {{"Name_param1", id}});
        return rows.empty() ? Row() : rows.front();
    }

    // Pictures are read only when asked for, so while the connection is still open.
    QByteArray picture(int id) const {
        Database db;
        db.connect(databaseFile());
        Query q(db, "select PHOTO1 from MAINLIST where ID = :Name_param1");
        q.setParam("Name_param1", id);
        const auto row = q.first();
        // An ID with no row gives an empty array.
        return row ? (*row)["PHOTO1"].toBlob() : QByteArray();
    }

    // today is the date the fixture's clock gives, which the conversion writes into an empty
    // ZDATE.
    void expectConverted(const QDate& today) const {
        const Row full = goods(1);
        EXPECT_EQ(full["ZCODE"].toText(), "C1");
        EXPECT_EQ(full["ZNAME"].toText(), "Фильтр");
        EXPECT_EQ(full["ZANALOGI"].toText(), "A7,B8,");
        EXPECT_EQ(full["ZAUTO"].toText(), "Полка 1");
        EXPECT_EQ(full["ZBRAND"].toText(), "Bosch");
        EXPECT_EQ(full["ZPOSTAVKA"].toText(), "Поставщик");
        EXPECT_EQ(full["ZDATE"].toDate(), QDate(2020, 1, 2));
        EXPECT_EQ(full["ZCOUNT"].toText(), "5");
        // Read as text, numbers show a decimal comma: the stored 10.5 is expected as "10,5" and
        // 12.75 as "12,75".
        EXPECT_EQ(full["ZZAKCENA"].toText(), "10,5");
        EXPECT_EQ(full["ZPRODCENA"].toText(), "12,75");
        EXPECT_EQ(full["ZSUMA"].toText(), "52,5");
        EXPECT_EQ(full["ZODOPLATI"].toText(), "$");
        EXPECT_EQ(full["ZPRIMECHANIE"].toText(), "прим");
        // On a converted row ZPHOTOS becomes NULL, even where it held "есть".
        EXPECT_TRUE(full["ZPHOTOS"].isNull());
        EXPECT_EQ(full["ZNAMEPHOTOS"].toText(), "Общая#Общая");
        EXPECT_EQ(full["ZNUMNKL"].toText(), "N-1");
        EXPECT_EQ(full["ZSKLAD"].toText(), "Склад 2");
        EXPECT_EQ(full["ZSHTRIHCODE"].toText(), "4000000000001");
        EXPECT_EQ(picture(1), Picture);

        // Rows 2 and 3 started with NULL or empty fields and receive defaults: today's date, a
        // count of 0, the currency Лей and the store Главный склад.
        for (int id : {2, 3}) {
            const Row r = goods(id);
            EXPECT_EQ(r["ZDATE"].toDate(), today) << id;
            EXPECT_EQ(r["ZCOUNT"].toText(), "0") << id;
            EXPECT_EQ(r["ZODOPLATI"].toText(), "Лей") << id;
            EXPECT_EQ(r["ZSKLAD"].toText(), "Главный склад") << id;
            EXPECT_TRUE(r["ZPHOTOS"].isNull()) << id;
            EXPECT_EQ(r["ZNAMEPHOTOS"].toText(), "Общая#Общая") << id;
        }
        EXPECT_EQ(goods(4)["ZODOPLATI"].toText(), "Euro");
        EXPECT_EQ(goods(4)["ZNAMEPHOTOS"].toText(), "Общая#Общая");
        EXPECT_EQ(goods(8)["ZNAMEPHOTOS"].toText(), "Общая#Общая");

        // Rows that were not taken keep everything: row 5's group stays NULL, and row 7 keeps
        // "нет" and a NULL date, so no defaults were applied to them.
        EXPECT_TRUE(goods(5)["ZNAMEPHOTOS"].isNull());
        EXPECT_EQ(goods(5)["ZPHOTOS"].toText(), "есть");
        EXPECT_EQ(goods(6)["ZNAMEPHOTOS"].toText(), "Группа#Подгруппа");
        EXPECT_EQ(goods(6)["ZPHOTOS"].toText(), "есть");
        EXPECT_EQ(goods(7)["ZNAMEPHOTOS"].toText(), "нет");
        EXPECT_TRUE(goods(7)["ZDATE"].isNull());
    }

    // A fixed time makes both the default date and the archive name 29.02.2024.zip known in
    // advance.
    const ClockOverride clock{QDateTime(QDate(2024, 2, 29), QTime(10, 0))};
};

// Percentages round to the nearest whole number with halves going up: 1 of 8 is 12.5 and shows 13,
// 7 of 8 shows 88, and 2 of 3 shows 67. A count of 0 shows 100 instead of dividing by zero.
TEST(ConversionProgressText, RoundsToTheNearestWholePercent) {
    const struct {
        int done, count;
        const char* text;
    } cases[] = {{0, 3, "Выполнено: 0%"},  {1, 3, "Выполнено: 33%"}, {2, 3, "Выполнено: 67%"},
                 {1, 8, "Выполнено: 13%"}, {7, 8, "Выполнено: 88%"}, {1, 1, "Выполнено: 100%"},
                 {0, 0, "Выполнено: 100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(ConversionProgressText(c.done, c.count), QString::fromUtf8(c.text))
            << c.done << "/" << c.count;
}

TEST_F(GroupConversion, RewritesTheRowsWithoutGroupAndReportsProgress) {
    dm.Connect(databaseFile());
    QStringList progress;
    QStringList failures;
    // The texts cover 0 to 4 rows done out of 5, so 0% to 80% and no 100% from this call; the
    // window test expects 100% at the end of RunGroupConversion.
    const GroupConversionResult result = ConvertGoodsGroups(
        dm.IBDatabase1, [&](const QString& text) { progress << text; },
        [&](const QString& message) { failures << message; });
    EXPECT_EQ(result.rows, 5);
    EXPECT_EQ(result.failed, 0);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(progress, QStringList({"Выполнено: 0%", "Выполнено: 20%", "Выполнено: 40%",
                                     "Выполнено: 60%", "Выполнено: 80%"}));
    expectConverted(QDate(2024, 2, 29));
}

TEST_F(GroupConversion, RowTheDatabaseRefusesIsReportedAndTheOthersAreWritten) {
    // Another workstation holds row 2 in an unfinished edit.
    Database other;
    other.connect(databaseFile());
    // An uncommitted update of row 2 on a second connection makes the conversion's write to that
    // row hit a conflict.
    Transaction lock(other, TxKind::Write);
    Query edit(other, "update MAINLIST set ZNAME = 'занято' where ID = 2");
    edit.execute(&lock);

    dm.Connect(databaseFile());
    QStringList progress;
    QStringList failures;
    const GroupConversionResult result = ConvertGoodsGroups(
        dm.IBDatabase1, [&](const QString& text) { progress << text; },
        [&](const QString& message) { failures << message; });
    // The lock is released only after the conversion returns, so row 2 stays held for the whole
    // run.
    lock.rollback();

    // The refused row still counts in rows and in the progress texts; failed counts it, and the
    // callback gets the database's message.
    EXPECT_EQ(result.rows, 5);
    EXPECT_EQ(result.failed, 1);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("conflict", Qt::CaseInsensitive)) << failures[0].toStdString();
    EXPECT_EQ(progress.size(), 5);
    // Row 2 keeps its empty group, while the rows around it are still written.
    EXPECT_EQ(goods(2)["ZNAMEPHOTOS"].toText(), "");
    EXPECT_EQ(goods(1)["ZNAMEPHOTOS"].toText(), "Общая#Общая");
    EXPECT_EQ(goods(3)["ZNAMEPHOTOS"].toText(), "Общая#Общая");
    EXPECT_EQ(goods(8)["ZNAMEPHOTOS"].toText(), "Общая#Общая");
}

class GroupConversionWindow : public GroupConversion {
protected:
    void SetUp() override {
        GroupConversion::SetUp();
        // Registering the window as number 87 lets RunGroupConversion show its progress in this
        // object. TearDown removes it before the object is destroyed.
        Forms::Add(87, &progress);
    }
    void TearDown() override {
        Forms::Remove(87);
        GroupConversion::TearDown();
    }
    TForm87 progress;
};

TEST_F(GroupConversionWindow, CopiesTheDatabaseFirstThenConvertsAndMarksTheUpgrade) {
    // The localhost: prefix reaches the same file through the server, and the name must be the
    // same once the run has reconnected.
    dm.Connect("localhost:" + databaseFile());
    MessageRecorder rec;
    EXPECT_TRUE(RunGroupConversion(dm));

    expectConverted(QDate(2024, 2, 29));
    EXPECT_EQ(ReadConfig("ChangeBD"), "1");
    EXPECT_EQ(progress.Label1->text(), "Выполнено: 100%");
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());

    // The copy holds the rows as they were before the conversion.
    ASSERT_TRUE(QFile::exists("Archive/29.02.2024.zip"));
    UnpackFile("Archive/29.02.2024.zip", "before.fdb");
    Database copy;
    copy.connect(folder + "/before.fdb");
    Query q(copy, "select ZNAMEPHOTOS from MAINLIST where ID = 1");
    const auto row = q.first();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ((*row)["ZNAMEPHOTOS"].toText(), "x.jpg");
}

// Here row 3 is refused: one error message is shown, the run still returns true and sets ChangeBD,
// and row 3 keeps its single space.
TEST_F(GroupConversionWindow, RefusedRowIsShownAndTheOthersGoOn) {
    Database other;
    other.connect(databaseFile());
    Transaction lock(other, TxKind::Write);
    Query edit(other, "update MAINLIST set ZNAME = 'занято' where ID = 3");
    edit.execute(&lock);

    dm.Connect(databaseFile());
    MessageRecorder rec;
    rec.expectError("Ошибка обновления группы");
    EXPECT_TRUE(RunGroupConversion(dm));
    lock.rollback();
    EXPECT_EQ(ReadConfig("ChangeBD"), "1");
    EXPECT_EQ(goods(3)["ZNAMEPHOTOS"].toText(), " ");
    EXPECT_EQ(goods(4)["ZNAMEPHOTOS"].toText(), "Общая#Общая");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// After the file is moved to the server folder, the current directory has no database, so no copy
// is made and no Archive folder appears.
TEST_F(GroupConversionWindow, ClientWorkstationConvertsWithoutACopy) {
    // The database lives elsewhere (the server's folder); the current directory has no file.
    ASSERT_TRUE(QDir().mkdir("server"));
    ASSERT_TRUE(QFile::rename(databaseFile(), folder + "/server/Korvex5.fdb"));
    dm.Connect(folder + "/server/Korvex5.fdb");
    MessageRecorder rec;
    EXPECT_TRUE(RunGroupConversion(dm));
    EXPECT_FALSE(QDir("Archive").exists());
    EXPECT_EQ(ReadConfig("ChangeBD"), "1");
    EXPECT_TRUE(dm.Connected());
    Database server;
    server.connect(folder + "/server/Korvex5.fdb");
    Query q(server, "select ZNAMEPHOTOS from MAINLIST where ID = 1");
    EXPECT_EQ((*q.first())["ZNAMEPHOTOS"].toText(), "Общая#Общая");
}

TEST_F(GroupConversionWindow, FailedCopyLeavesTheConversionForTheNextStart) {
    // A file where the archive folder should be.
    QFile blocker("Archive");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dm.Connect(databaseFile());
    MessageRecorder rec;
    rec.expectError("Ошибка архивации");
    EXPECT_FALSE(RunGroupConversion(dm));
    EXPECT_EQ(ReadConfig("ChangeBD"), "");
    EXPECT_EQ(goods(1)["ZNAMEPHOTOS"].toText(), "x.jpg");
    EXPECT_TRUE(dm.Connected());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
