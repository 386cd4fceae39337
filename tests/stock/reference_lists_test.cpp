/*
 * Tests the six reference lists and the window that edits them. The storage half seeds each table,
 * saves an unsorted list and checks that the rows are replaced in the given order, that loading
 * returns them sorted, and that a value the database refuses leaves the old rows. The window half
 * registers TForm70 and its entry dialog TForm71 on the test database. It opens the window through
 * ShowModal while a ModalDriver works each window as it appears, and afterwards compares the shown
 * list, the recorded messages and the stored rows.
 */
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/modal.h"
#include "stock/reference_entry_window.h"
#include "stock/reference_lists.h"
#include "stock/reference_lists_window.h"
#include "support/db_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives every test a database and a helper that reads a table's column back in ID order.
class ReferenceListsTest : public DbTest {
protected:
    // The table's values in the order they were stored.
    QStringList stored(const char* table, const char* column) {
        QStringList values;
        // The table and column are spliced into the SQL text, so callers must pass names, never
        // data.
        for (const Row& r :
             Query(db, QString("select %1 from %2 order by ID").arg(column, table)).fetchAll())
            values << r[0].toText();
        return values;
    }
};

TEST_F(ReferenceListsTest, EveryListIsStoredInTheGivenOrderAndLoadedSorted) {
    // Tags run 1 to 6, one per list, each with its table and text column.
    const struct {
        int tag;
        const char* table;
        const char* column;
    } lists[] = {{1, "DOVNAMES", "ZNAMES"},    {2, "BRAND", "ZBRAND"},
                 {3, "AUTOLIST", "AUTONAMES"}, {4, "STATTI", "STATTJA"},
                 {5, "FORMIOPLATI", "FORMA"},  {6, "MAINCATEGORY", "MAINCTG"}};
    for (const auto& l : lists) {
        const ReferenceList* list = ReferenceListOf(l.tag);
        ASSERT_NE(list, nullptr) << l.tag;
        // A row that is not among the new values proves that saving replaces the table instead of
        // appending to it.
        db.execute(QString("insert into %1 (ID, %2) values (99, 'старое')").arg(l.table, l.column));
        QStringList values = {"яблоко", "Бета", "альфа"};
        // Code-point order would put "Бета" first, since capital Б comes before small а; the
        // expected order shows that case is ignored.
        SortReferenceValues(values);
        EXPECT_EQ(values, QStringList({"альфа", "Бета", "яблоко"})) << "letter case does not count";
        SaveReferenceList(db, *list, values);
        EXPECT_EQ(stored(l.table, l.column), values) << l.table;
        // The values were sorted before saving, so the stored order and the loaded order must both
        // equal them.
        EXPECT_EQ(LoadReferenceList(db, *list), values) << l.table;
    }
    // 7 is past the last tag, so no list is found.
    EXPECT_EQ(ReferenceListOf(7), nullptr);
}

TEST_F(ReferenceListsTest, AValueTheDatabaseRefusesLeavesTheOldListWhole) {
    db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Bosch')");
    db.execute("insert into BRAND (ID, ZBRAND) values (2, 'Mann')");
    // The refused value sits in the middle, so "Alpha" may already have been written when the save
    // fails.
    const QStringList values = {"Alpha", QString(250, 'x'), "Zeta"}; // ZBRAND holds 200
    EXPECT_THROW(SaveReferenceList(db, *ReferenceListOf(2), values), DbError);
    // Both old rows survive, and "Alpha" does not, so a failed save changes nothing.
    EXPECT_EQ(stored("BRAND", "ZBRAND"), QStringList({"Bosch", "Mann"}));
}

// The window and its entry dialog registered on the test's database, opened in one mode.
class ReferenceListsWindowTest : public ReferenceListsTest {
protected:
    void SetUp() override {
        ReferenceListsTest::SetUp();
        // The rows are stored as Mann, bosch, so a case-blind sort shows them in the other order.
        db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Mann')");
        db.execute("insert into BRAND (ID, ZBRAND) values (2, 'bosch')");
        dm.Connect(dbPath);
        // Clearing the registry first keeps registrations from earlier tests out of Forms.
        Forms::Clear();
        Forms::SetDataModule(&dm);
        form70 = std::make_unique<TForm70>();
        form71 = std::make_unique<TForm71>();
        Forms::Add(70, form70.get());
        Forms::Add(71, form71.get());
    }
    void TearDown() override {
        // The forms are destroyed before the registry is cleared and the data module is
        // disconnected; the base teardown runs last.
        form70.reset();
        form71.reset();
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        ReferenceListsTest::TearDown();
    }
    // Opens the lists in `mode`; `drive` works them, and the entry dialog when it comes.
    void Run(int mode, const std::function<void(TForm70&)>& drive,
             const std::function<void(TForm71&)>& entry = {}) {
        // The driver calls this for each modal window shown; the pointer tells the entry dialog
        // apart from the lists window.
        ModalDriver driver([&](QWidget* shown) {
            if (shown == form71.get()) {
                // A failed ASSERT here only leaves the lambda.
                ASSERT_TRUE(entry) << "no entry dialog expected";
                entry(*form71);
                return;
            }
            ASSERT_EQ(shown, form70.get());
            drive(*form70);
            // Closing the lists window ends ShowModal, so Run returns.
            form70->close();
        });
        // The mode has to be set before the window is shown.
        form70->SetFormMode(mode);
        ShowModal(form70.get());
    }
    static QStringList shown(const TForm70& f) {
        QStringList texts;
        for (int i = 0; i < f.ListBox1->count(); ++i)
            texts << f.ListBox1->item(i)->text();
        return texts;
    }
    TDataModule11 dm;
    std::unique_ptr<TForm70> form70;
    std::unique_ptr<TForm71> form71;
};

TEST_F(ReferenceListsWindowTest, AddingABrandRewritesTheTableAlphabetically) {
    Run(
        2,
        [&](TForm70& f) {
            // Mode 2 checks the radio button at index 1: modes count from 1, the buttons from 0.
            EXPECT_TRUE(f.RadioButtons[1]->isChecked());
            EXPECT_EQ(shown(f), QStringList({"bosch", "Mann"}));
            // SpeedButton1 opens the entry dialog, whose lambda types "Ate", so the list gains
            // "Ate" at the top and it becomes the selected item.
            f.SpeedButton1->click();
            EXPECT_EQ(shown(f), QStringList({"Ate", "bosch", "Mann"}));
            EXPECT_EQ(f.ListBox1->currentItem()->text(), "Ate");
        },
        [&](TForm71& e) {
            EXPECT_EQ(e.windowTitle(), "Добавить в справочник");
            EXPECT_TRUE(e.Edit1->text().isEmpty());
            e.Edit1->setText("Ate");
            e.SpeedButton1->click();
        });
    // The stored order Mann, bosch has become alphabetical, so the whole table was rewritten.
    EXPECT_EQ(stored("BRAND", "ZBRAND"), QStringList({"Ate", "bosch", "Mann"}));
}

TEST_F(ReferenceListsWindowTest, ChangingAndDeletingNeedAChoiceAndDeletingAsks) {
    MessageRecorder rec;
    // The expectations run in this order: change without a choice, delete without a choice, an
    // empty value in the dialog, then the same delete question twice.
    rec.expectError("Ошибка", "Выберите нужное для изменения!");
    rec.expectError("Ошибка", "Выберите нужное для удаления!");
    rec.expectError("Ошибка", "Укажите данные!");
    rec.answer("Удаление", "Удалить mann?", false, MessageRecorder::Default::No);
    rec.answer("Удаление", "Удалить mann?", true, MessageRecorder::Default::No);
    int entries = 0;
    Run(
        2,
        [&](TForm70& f) {
            // No row is selected yet, so the change and delete buttons only show the first two
            // errors.
            f.SpeedButton2->click();
            f.SpeedButton3->click();
            f.ListBox1->setCurrentRow(0);
            f.SpeedButton2->click(); // bosch -> Bosch
            EXPECT_EQ(shown(f), QStringList({"Bosch", "Mann"}));
            f.ListBox1->setCurrentRow(1);
            f.SpeedButton3->click(); // No
            f.SpeedButton3->click(); // Yes
            EXPECT_EQ(shown(f), QStringList({"Bosch"}));
        },
        [&](TForm71& e) {
            ++entries;
            EXPECT_EQ(e.windowTitle(), "Изменить данные");
            EXPECT_EQ(e.Edit1->text(), "bosch");
            // The cursor stands after the five letters of "bosch".
            EXPECT_EQ(e.Edit1->cursorPosition(), 5);
            e.Edit1->clear();
            e.SpeedButton1->click();
            // The empty value raises "Укажите данные!" and keeps the dialog open for a second try.
            EXPECT_TRUE(e.isVisible()) << "an empty value is not taken";
            e.Edit1->setText("Bosch");
            e.SpeedButton1->click();
        });
    rec.verify();
    // Only the change opened the dialog; deleting asks through a message instead.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(stored("BRAND", "ZBRAND"), QStringList({"Bosch"}));
}

TEST_F(ReferenceListsWindowTest, ARefusedSaveIsShownAndTheListShowsTheTableAgain) {
    MessageRecorder rec;
    rec.expectError("Ошибка сохранения справочника");
    Run(
        2,
        [&](TForm70& f) {
            f.SpeedButton1->click();
            EXPECT_EQ(shown(f), QStringList({"bosch", "Mann"}));
        },
        [&](TForm71& e) {
            // 250 characters is longer than ZBRAND can hold, so the save fails.
            e.Edit1->setText(QString(250, 'x'));
            e.SpeedButton1->click();
        });
    rec.verify();
    // The table keeps its old rows in their old order.
    EXPECT_EQ(stored("BRAND", "ZBRAND"), QStringList({"Mann", "bosch"}));
}

TEST_F(ReferenceListsWindowTest, ARadioButtonShowsItsList) {
    db.execute("insert into FORMIOPLATI (ID, FORMA) values (1, 'Наличные')");
    Run(6, [&](TForm70& f) {
        // Mode 6 checks the radio button at index 5; that list's table is empty.
        EXPECT_TRUE(f.RadioButtons[5]->isChecked());
        EXPECT_TRUE(shown(f).isEmpty());
        f.RadioButtons[4]->click();
        // Clicking the radio button at index 4 sets the window's tag to 5 and loads FORMIOPLATI.
        EXPECT_EQ(f.Tag(), 5);
        EXPECT_EQ(shown(f), QStringList({"Наличные"}));
    });
}

} // namespace
