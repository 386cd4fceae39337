/*
 * Drives the markup window TForm20 and its entry dialog TForm21 as a clerk would, through Clerk
 * key and mouse helpers, ModalDriver callbacks that run while a modal window is shown, and
 * MessageRecorder, which expects and answers message boxes. SetUp writes the three settings, seeds
 * the markup tables and MAINLIST, connects the data module, registers both windows in Forms and
 * loads the markup; TearDown undoes this in reverse. Edits in the window change the shared
 * CurrentMarkupLists at once, so the markup functions see them before anything is saved; saving
 * writes the settings and rewrites each table. TearDown resets those lists, or one test's edits
 * would leak into the next.
 */
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/modal.h"
#include "stock/markup_entry_window.h"
#include "stock/markup_window.h"
#include "support/clerk.h"
#include "support/db_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"
#include "support/platform_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The markup window and its entry window registered on a small database with one stored entry
// per list; the settings are the test's own.
class MarkupWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The settings folder is set before WriteConfig, so the test's settings land in the
        // fixture's folder.
        SetSettingsFolder(dir.path());
        // Mode 2 is by goods name, with 15 % as the fixed percent and the five rule on.
        ASSERT_TRUE(WriteConfig("AutonacenkaMode", "2"));
        ASSERT_TRUE(WriteConfig("Autonacenka", "15"));
        ASSERT_TRUE(WriteConfig("RoundPrice", "1"));
        db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (1, 'Фильтр', 25)");
        db.execute("insert into NACINKABRAND (ID, ZBRAND, NACINKA) values (1, 'Mann', 8)");
        // The 1000 band is stored before the 500 band, so the window has to order the bands by
        // number itself.
        db.execute("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values (1, 1000, 5)");
        db.execute("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values (2, 500, 10)");
        // Names and brands repeat in different case ("фильтр", "Фильтр", "Mann", "mann") for the
        // auto-fill test to merge.
        db.execute("insert into MAINLIST (ID, ZNAME, ZBRAND) values (1, 'Свеча', 'NGK')");
        db.execute("insert into MAINLIST (ID, ZNAME, ZBRAND) values (2, 'фильтр', 'Mann')");
        db.execute("insert into MAINLIST (ID, ZNAME, ZBRAND) values (3, 'Фильтр', 'mann')");
        dm.Connect(dbPath);
        Forms::Clear();
        Forms::SetDataModule(&dm);
        form20 = std::make_unique<TForm20>();
        form21 = std::make_unique<TForm21>();
        // The windows are registered under 20 and 21; the add test checks that the dialog shown is
        // this form21.
        Forms::Add(20, form20.get());
        Forms::Add(21, form21.get());
        // Fills the controls and CurrentMarkupLists from the settings and the tables; each test
        // starts from this loaded state.
        form20->LoadMarkup();
    }
    void TearDown() override {
        // The registry and the data module are cleared before the windows are destroyed, so
        // nothing left registered points at a freed window.
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        form21.reset();
        form20.reset();
        dm.Disconnect();
        CurrentMarkupLists() = {};
        SetSettingsFolder(QString());
        DbTest::TearDown();
    }

    // The markup window on the screen and active, as "Автонаценка товара" leaves it.
    void Open() {
        form20->show();
        // Processes pending events so the window is shown and active before keys and clicks are
        // sent.
        Clerk::Settle();
    }
    static QStringList Items(QTreeWidget* view) {
        QStringList items;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            items << view->topLevelItem(i)->text(0) + "=" + view->topLevelItem(i)->text(1);
        return items;
    }
    static void Select(QTreeWidget* view, int row) {
        // Selects a row without a click, for the buttons that act on the current item.
        view->setCurrentItem(view->topLevelItem(row));
    }
    QStringList Stored(const QString& sql) {
        QStringList rows;
        Query q(db, sql);
        for (const Row& row : q.fetchAll())
            rows << row[0].toText() + "=" + row[1].toText();
        return rows;
    }

    TDataModule11 dm;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TForm21> form21;
};

TEST_F(MarkupWindowTest, LoadSetsTheControlsAndTheListsBandsByNumber) {
    EXPECT_EQ(form20->windowTitle(), "Автонаценка на товар");
    EXPECT_TRUE(form20->RadioButtons[1]->isChecked());
    EXPECT_EQ(form20->RadioButtons[1]->text(), " По наименованию");
    EXPECT_EQ(form20->ComboBox1->currentText(), "15");
    // ComboBox1 holds 20 choices, with the stored 15 shown.
    EXPECT_EQ(form20->ComboBox1->count(), 20);
    EXPECT_TRUE(form20->CheckBox1->isChecked());
    EXPECT_EQ(form20->GroupBox3->title(), " По закупочной цене ");
    EXPECT_EQ(Items(form20->ListView1), QStringList({"Фильтр=25"}));
    EXPECT_EQ(Items(form20->ListView2), QStringList({"Mann=8"}));
    // Stored with the 1000 band first, the bands are listed by number: 500 before 1000.
    EXPECT_EQ(Items(form20->ListView3), QStringList({"500=10", "1000=5"}));
    EXPECT_EQ(form20->SpeedButton15->toolTip(), "Сохранить изменения");
}

// "Добавить" of each list opens the entry window in its add mode with its label; the entry is
// appended (bands take their place by number) and counts for the markup at once.
TEST_F(MarkupWindowTest, AddingAnEntryThroughTheEntryWindow) {
    struct Case {
        QToolButton* add;
        QTreeWidget* view;
        // Add modes are 1, 3 and 5 for names, brands and bands; the edit tests below see 6 for
        // bands and 2 for names.
        int mode;
        const char* label;
        const char* caption;
        QStringList after;
    };
    const Case cases[] = {
        {form20->SpeedButton1,
         form20->ListView1,
         1,
         "Наименование:",
         "Свеча",
         {"Фильтр=25", "Свеча=12,5"}},
        {form20->SpeedButton6,
         form20->ListView2,
         3,
         "Производитель:",
         "NGK",
         {"Mann=8", "NGK=12,5"}},
        {form20->SpeedButton11,
         form20->ListView3,
         5,
         "Зак.цена:",
         "0",
         {"0=12,5", "500=10", "1000=5"}},
    };
    Open();
    for (const Case& c : cases) {
        // Typed as a clerk without the mouse: the caption, Enter, the percent, Enter saves.
        ModalDriver driver([&](QWidget* shown) {
            auto* entry = qobject_cast<TForm21*>(shown);
            ASSERT_EQ(entry, form21.get());
            EXPECT_EQ(entry->Mode(), c.mode);
            EXPECT_EQ(entry->Label1->text(), c.label);
            EXPECT_EQ(entry->Label2->text(), "Наценка %:");
            EXPECT_TRUE(entry->Edit1->text().isEmpty());
            // The caption field has focus first; Enter moves to the percent, and Enter there saves
            // and accepts the dialog.
            EXPECT_EQ(Clerk::Focus(), entry->Edit1);
            Clerk::Type(c.caption);
            Clerk::Key(Qt::Key_Return);
            EXPECT_EQ(Clerk::Focus(), entry->Edit2);
            Clerk::Type("12.5");
            Clerk::Key(Qt::Key_Return);
        });
        Clerk::Click(c.add);
        ASSERT_EQ(driver.count(), 1u);
        EXPECT_EQ(driver.results().front(), QDialog::Accepted);
        EXPECT_EQ(Items(c.view), c.after) << c.label;
    }
    // These overloads take the current settings and CurrentMarkupLists: mode 2 finds "Свеча"
    // ignoring case, though nothing is saved yet.
    EXPECT_EQ(MarkupPercent("СВЕЧА", "", ""), "12,5") << "unsaved edits count at once";
    // 100 plus 12,5 % is 112,5, and the five rule from RoundPrice lifts it to 115.
    EXPECT_EQ(MarkupPrice("100", "Свеча", ""), "115");
}

TEST_F(MarkupWindowTest, EditingFillsTheEntryAndOverwritesIt) {
    Open();
    {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Выберите нужное из списка!");
        // With no row selected, Edit shows the error and opens no entry window.
        Clerk::Click(form20->SpeedButton2);
    }
    // Row 1 of the band list is "1000=5", since the bands are listed 500, 1000.
    Clerk::ClickCell(form20->ListView3, 1, 0);
    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(form21->Mode(), 6);
        EXPECT_EQ(form21->Edit1->text(), "1000");
        EXPECT_EQ(form21->Edit2->text(), "5");
        Clerk::Retype(form21->Edit1, "100");
        Clerk::Key(Qt::Key_Return);
        // The first Enter moves from the threshold to the percent, the second saves.
        Clerk::Key(Qt::Key_Return);
    });
    Clerk::Click(form20->SpeedButton12);
    EXPECT_EQ(driver.results().front(), QDialog::Accepted);
    // The edited band 100 takes its place by number, ahead of 500.
    EXPECT_EQ(Items(form20->ListView3), QStringList({"100=5", "500=10"}));
}

// The percent holds the cursor at its end: Backspace, the new percent and Enter save it.
TEST_F(MarkupWindowTest, DoubleClickEditsTheEntry) {
    Open();
    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(form21->Mode(), 2);
        EXPECT_EQ(form21->Edit1->text(), "Фильтр");
        // Edit opens with focus on the percent, so two Backspaces remove "25".
        EXPECT_EQ(Clerk::Focus(), form21->Edit2);
        Clerk::Key(Qt::Key_Backspace);
        Clerk::Key(Qt::Key_Backspace);
        Clerk::Type("30");
        Clerk::Key(Qt::Key_Return);
    });
    Clerk::DoubleClickCell(form20->ListView1, 0, 0);
    EXPECT_EQ(Items(form20->ListView1), QStringList({"Фильтр=30"}));
}

TEST_F(MarkupWindowTest, CalculatorOrItsAbsence) {
    Open();
    PlatformRecorder platform;
    Clerk::Click(form20->SpeedButton16);
    EXPECT_EQ(platform.calculatorCount(), 1);
    // The recorder's next calculator start reports failure, which the window answers with the
    // error below.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    Clerk::Click(form20->SpeedButton16);
}

TEST_F(MarkupWindowTest, TheEntryWindowRefusesMissingData) {
    Open();
    ModalDriver driver([&](QWidget*) {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите нужные данные!");
        Clerk::Type(" ");
        // A blank caption counts as missing: Enter goes on to the percent, and saving then fails
        // with the error and puts focus back on the caption.
        Clerk::Key(Qt::Key_Return);
        Clerk::Type("5");
        Clerk::Key(Qt::Key_Return);
        messages.verify();
        EXPECT_TRUE(form21->isVisible());
        EXPECT_EQ(Clerk::Focus(), form21->Edit1);
        messages.expectError("Ошибка", "Укажите нужные данные!");
        Clerk::Retype(form21->Edit1, "Ремень");
        Clerk::Key(Qt::Key_Return);
        // An empty percent is refused the same way, with focus left on the percent field.
        Clerk::Retype(form21->Edit2, "");
        Clerk::Key(Qt::Key_Return);
        messages.verify();
        EXPECT_TRUE(form21->isVisible());
        EXPECT_EQ(Clerk::Focus(), form21->Edit2);
        // Escape closes the dialog rejected, and the list keeps only its stored entry.
        Clerk::Key(Qt::Key_Escape);
    });
    Clerk::Click(form20->SpeedButton1);
    EXPECT_EQ(driver.results().front(), QDialog::Rejected);
    EXPECT_EQ(Items(form20->ListView1), QStringList({"Фильтр=25"}));
}

TEST_F(MarkupWindowTest, DeletingAndClearing) {
    MessageRecorder messages;
    // Without a selected row, deleting shows the error and removes nothing.
    messages.expectError("Ошибка", "Выберите нужное для удаления!");
    form20->SpeedButton8->click();
    Select(form20->ListView2, 0);
    // Answering No to the question, whose default button is No, keeps the entry; Yes removes it.
    messages.answer("Удаление", "Удалить выбранное?", false, MessageRecorder::Default::No);
    form20->SpeedButton8->click();
    EXPECT_EQ(Items(form20->ListView2), QStringList({"Mann=8"}));
    messages.answer("Удаление", "Удалить выбранное?", true, MessageRecorder::Default::No);
    form20->SpeedButton8->click();
    EXPECT_TRUE(Items(form20->ListView2).isEmpty());

    messages.answer("Очистка", "Очистить список товаров?", true);
    // One clear button per list: SpeedButton4 clears the names, SpeedButton14 the bands.
    form20->SpeedButton4->click();
    messages.answer("Очистка", "Очистить список?", true);
    form20->SpeedButton14->click();
    EXPECT_TRUE(Items(form20->ListView1).isEmpty());
    EXPECT_TRUE(Items(form20->ListView3).isEmpty());
    // With the names and bands cleared, the current mode 2 finds no entry and the percent is 0.
    EXPECT_EQ(MarkupPercent("", "", "5000"), "0");
}

TEST_F(MarkupWindowTest, AutoFillListsEveryDistinctNameAndBrand) {
    MessageRecorder messages;
    messages.answer("Запрос", "Выполнить автоформирование списка товаров?", true);
    form20->SpeedButton5->click();
    // Auto-fill replaces the list with each distinct MAINLIST name in capitals, sorted, at 0 %:
    // "фильтр" and "Фильтр" merge into one, and the stored "Фильтр=25" is gone.
    EXPECT_EQ(Items(form20->ListView1), QStringList({"СВЕЧА=0", "ФИЛЬТР=0"}));
    messages.answer("Запрос", "Выполнить автоформирование списка товаров?", true);
    form20->SpeedButton10->click();
    EXPECT_EQ(Items(form20->ListView2), QStringList({"MANN=0", "NGK=0"}));
}

TEST_F(MarkupWindowTest, SavingWritesTheSettingsAndRewritesTheTables) {
    // Radio button 3 stands for mode 4 (by purchase price), which ReadConfig checks below.
    form20->RadioButtons[3]->setChecked(true);
    form20->ComboBox1->setEditText("7");
    form20->CheckBox1->setChecked(false);
    // The lists are changed through CurrentMarkupLists directly, and FillLists redraws the views
    // from them.
    CurrentMarkupLists().names.push_back({"Свеча", "3"});
    CurrentMarkupLists().prices.insert(CurrentMarkupLists().prices.begin(), {"0", "30"});
    form20->FillLists();

    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, form20.get());
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить изменения?", false, MessageRecorder::Default::No);
        // Answering No keeps the window open and saves nothing; the second click, answered Yes,
        // saves and closes it accepted.
        form20->SpeedButton15->click();
        EXPECT_TRUE(form20->isVisible());
        messages.answer("Сохранение", "Сохранить изменения?", true);
        form20->SpeedButton15->click();
    });
    ShowModal(form20.get());
    EXPECT_EQ(driver.results().front(), QDialog::Accepted);
    EXPECT_EQ(ReadConfig("AutonacenkaMode"), "4");
    EXPECT_EQ(ReadConfig("Autonacenka"), "7");
    // The cleared CheckBox1 is stored as RoundPrice "0".
    EXPECT_EQ(ReadConfig("RoundPrice"), "0");
    EXPECT_EQ(Stored("select ZNAMES, NACINKA from NACINKANAMES order by ID"),
              QStringList({"Фильтр=25", "Свеча=3"}));
    EXPECT_EQ(Stored("select ZBRAND, NACINKA from NACINKABRAND order by ID"),
              QStringList({"Mann=8"}));
    EXPECT_EQ(Stored("select ZAKCENA, NACINKA from NACINKAZAKCENA order by ID"),
              QStringList({"0=30", "500=10", "1000=5"}));
    // Mode 4 takes the 500 band's 10 % for 600, which gives 660, and RoundPrice 0 adds no five
    // rule.
    EXPECT_EQ(MarkupPrice("600", "", ""), "660");
}

// The names table refuses an entry: its caption shows the database's text, that table keeps
// what it had, the other tables are saved, and the window stays open with the lists.
TEST_F(MarkupWindowTest, AFailedTableIsReportedAndKeptWhole) {
    // The 301-character name makes the names table's insert fail.
    CurrentMarkupLists().names.push_back({QString(301, QChar(u'Я')), "3"});
    CurrentMarkupLists().brands.push_back({"NGK", "4"});
    form20->FillLists();
    ModalDriver driver([&](QWidget*) {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить изменения?", true);
        // The caption is the one MarkupSaveErrorCaption gives for the names table.
        messages.expectError("Ошибка добавления наименование-наценка");
        form20->SpeedButton15->click();
        messages.verify();
        EXPECT_TRUE(form20->isVisible());
    });
    ShowModal(form20.get());
    // The window is never accepted, so ShowModal reports it rejected.
    EXPECT_EQ(driver.results().front(), QDialog::Rejected);
    EXPECT_EQ(Stored("select ZNAMES, NACINKA from NACINKANAMES order by ID"),
              QStringList({"Фильтр=25"}));
    // The brands table is saved with NGK although the names table failed.
    EXPECT_EQ(Stored("select ZBRAND, NACINKA from NACINKABRAND order by ID"),
              QStringList({"Mann=8", "NGK=4"}));
    // The in-memory list still holds both names, so the user can correct the entry and save again.
    EXPECT_EQ(CurrentMarkupLists().names.size(), 2u);
}

} // namespace
