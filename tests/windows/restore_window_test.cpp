/*
 * Tests the database restore window on a server workstation. SetUp closes the test's own
 * connection, archives the database through the data module, and then deletes the goods row with
 * ID 5. A restore therefore shows as that row coming back, with the count rising from four to
 * five. The fixed clock gives the archive the name 02.04.2025, and TearDown reconnects the test's
 * database after the window is destroyed.
 */
#include "core/base/clock.h"
#include "core/shop/database_archive.h"
#include "core/windows/restore_window.h"
#include "main_window_fixture.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class RestoreWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        Forms::Add(1, form.get());
        restore = std::make_unique<TForm27>();
        Forms::Add(27, restore.get());
        form->UpdateCommandStates();
        // The test's own connection would count as another workstation.
        db.disconnect();
        ArchiveDatabase(dm);
        // Deleted only after archiving, so the archive holds one more goods row than the live
        // database.
        Query(dm.IBDatabase1, "delete from MAINLIST where ID = 5").execute();
    }
    void TearDown() override {
        restore.reset();
        db.connect(dbPath);
        MainWindowTest::TearDown();
    }
    int goodsCount() {
        return Query(dm.IBDatabase1, "select count(*) from MAINLIST").first().value()[0].toInt();
    }
    void RunRestore(const std::function<void(TForm27&)>& drive) {
        ModalDriver driver([&](QWidget* shown) {
            ASSERT_EQ(shown, restore.get());
            drive(*restore);
        });
        ShowModal(restore.get());
    }
    // Fixes the date used both for the archive's file name and for the dates shown in the list and
    // the questions.
    ClockOverride clock{QDateTime(QDate(2025, 4, 2), QTime(9, 15))};
    std::unique_ptr<TForm27> restore;
};

TEST_F(RestoreWindowTest, ChosenArchiveIsPutBack) {
    ASSERT_EQ(goodsCount(), 4);
    MessageRecorder rec;
    // The first restore click, with no row chosen, gives the date error; the second asks with a
    // default of No, and then restores.
    rec.expectError("Ошибка", "Выберите дату!");
    rec.answer("Восстановление БД", "Восстановить БД от 02.04.2025?", true,
               MessageRecorder::Default::No);
    rec.expectInfo("Информация", "БД восстановлена");
    RunRestore([&](TForm27& f) {
        ASSERT_EQ(f.ListView1->count(), 1);
        EXPECT_EQ(f.ListView1->item(0)->text(), "02.04.2025");
        f.SpeedButton1->click();
        f.ListView1->setCurrentRow(0);
        f.SpeedButton1->click();
    });
    rec.verify();
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(goodsCount(), 5) << "the deleted row is back";
}

// The first No keeps both the list entry and the zip file; only the Yes removes them, and the
// goods themselves are untouched.
TEST_F(RestoreWindowTest, ArchiveIsDeletedOnlyAfterYes) {
    MessageRecorder rec;
    rec.answer("Удаление", "Удалить архив за 02.04.2025?", false, MessageRecorder::Default::No);
    rec.answer("Удаление", "Удалить архив за 02.04.2025?", true, MessageRecorder::Default::No);
    RunRestore([&](TForm27& f) {
        f.ListView1->setCurrentRow(0);
        f.SpeedButton2->click();
        EXPECT_EQ(f.ListView1->count(), 1);
        EXPECT_TRUE(QFile::exists("Archive/02.04.2025.zip"));
        f.SpeedButton2->click();
        EXPECT_EQ(f.ListView1->count(), 0);
        f.close();
    });
    rec.verify();
    EXPECT_FALSE(QFile::exists("Archive/02.04.2025.zip"));
    EXPECT_EQ(goodsCount(), 4);
}

TEST_F(RestoreWindowTest, ADamagedArchiveIsReportedAndTheDatabaseStays) {
    QFile archive("Archive/02.04.2025.zip");
    // Cutting the zip to half its size damages it, so the restore reports an error, the window
    // stays open, and the database stays connected with four goods.
    ASSERT_TRUE(archive.resize(archive.size() / 2));
    MessageRecorder rec;
    rec.answer("Восстановление БД", "Восстановить БД от 02.04.2025?", true);
    rec.expectError("Ошибка восстановления БД");
    RunRestore([&](TForm27& f) {
        f.ListView1->setCurrentRow(0);
        f.SpeedButton1->click();
        EXPECT_TRUE(f.isVisible());
        f.close();
    });
    rec.verify();
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(goodsCount(), 4);
}

} // namespace
