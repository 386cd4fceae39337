/*
 * Tests the lists that map goods names to a group and subgroup, or to a category: saving and
 * loading them, building them from the goods, applying groups to MAINLIST, and the windows that
 * edit them. AssignmentsTest calls the functions directly on the main-window fixture's goods and
 * reads the tables back as "|"-joined text. AssignmentWindowsTest registers the main form and
 * forms 39, 40, 86 and 88, adds two categories and fixes the clock. Each window test opens a
 * window modally and drives it, nested windows included, from one ModalDriver callback, while a
 * MessageRecorder answers and checks the message boxes.
 */
#include "core/base/archive.h"
#include "core/base/clock.h"
#include "stock/category_assignment_window.h"
#include "stock/goods_assignments.h"
#include "stock/group_assignment_window.h"
#include "stock/group_chooser_window.h"
#include "windows/main_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

// Group and category assignment by goods name, on the main window's five goods rows (three
// names, two warehouses).

// Readable failures: gtest finds these beside the types.
void PrintTo(const GroupAssignment& a, std::ostream* out) {
    *out << "{" << a.name.toStdString() << ", " << a.group.toStdString() << ", "
         << a.subgroup.toStdString() << "}";
}
void PrintTo(const CategoryAssignment& a, std::ostream* out) {
    *out << "{" << a.name.toStdString() << ", " << a.category.toStdString() << "}";
}

namespace {

class AssignmentsTest : public MainWindowTest {
protected:
    // ZNAMEPHOTOS and ZPHOTOS of the goods rows, by ID.
    QStringList groupsById() {
        QStringList groups;
        // The coalesce marks a null ZPHOTOS as "<null>", so it differs from an empty one in the
        // compared strings.
        for (const Row& r : Query(db, "select ZNAMEPHOTOS, coalesce(ZPHOTOS, '<null>') from "
                                      "MAINLIST order by ID")
                                .fetchAll())
            groups << r[0].toText() + "|" + r[1].toText();
        return groups;
    }
    // Turns each result row into its cells joined by "|", so whole query results compare as one
    // QStringList.
    QStringList rows(const char* sql) {
        QStringList texts;
        for (const Row& r : Query(db, sql).fetchAll()) {
            QStringList cells;
            for (int i = 0; i < int(r.size()); ++i)
                cells << r[i].toText();
            texts << cells.join("|");
        }
        return texts;
    }
};

TEST_F(AssignmentsTest, GroupListIsStoredWholeOrNotAtAll) {
    const std::vector<GroupAssignment> list = {{"свеча", "Зажигание", "Свечи"},
                                               {"Фильтр", "Фильтры", "Масляные"}};
    SaveGroupAssignments(db, list);
    EXPECT_EQ(LoadGroupAssignments(db), list);
    // The 400-character name fails in the database after the first row could have been written.
    // The reload still shows the earlier list, so saving is all or nothing.
    std::vector<GroupAssignment> refused = {{"А", "Б", "В"}, {QString(400, u'x'), "Б", "В"}};
    EXPECT_THROW(SaveGroupAssignments(db, refused), DbError);
    EXPECT_EQ(LoadGroupAssignments(db), list) << "a refused row leaves the stored list whole";
}

TEST_F(AssignmentsTest, AutomaticListsTakeEveryNameOnceUpperCased) {
    // A second item with an existing name, in another warehouse and in mixed case, still yields
    // one entry for that name.
    AddGoods(6, "OC91", "фильтр МАСЛЯНЫЙ", "", "", "Knecht", "1", "100", "Лей", "", "Склад №2", "",
             {});
    const std::vector<GroupAssignment> groups = {{"КОЛОДКИ ТОРМОЗНЫЕ", "Общая", "Общая"},
                                                 {"СВЕЧА ЗАЖИГАНИЯ", "Общая", "Общая"},
                                                 {"ФИЛЬТР МАСЛЯНЫЙ", "Общая", "Общая"}};
    EXPECT_EQ(DefaultGroupAssignments(db), groups);
    const std::vector<CategoryAssignment> categories = {
        {"КОЛОДКИ ТОРМОЗНЫЕ", " "}, {"СВЕЧА ЗАЖИГАНИЯ", " "}, {"ФИЛЬТР МАСЛЯНЫЙ", " "}};
    // With no stored categories, the list is built from the goods, each with a single space as its
    // category. Once saved, the list loads back as written, not upper-cased.
    EXPECT_EQ(LoadCategoryAssignments(db), categories) << "an empty list starts from the goods";
    SaveCategoryAssignments(db, {{"Свеча зажигания", "Электрика"}});
    EXPECT_EQ(LoadCategoryAssignments(db),
              std::vector<CategoryAssignment>({{"Свеча зажигания", "Электрика"}}));
}

TEST_F(AssignmentsTest, GroupsGoIntoEveryItemOfANameInEveryWarehouse) {
    AddGoods(6, "OC91", "фильтр МАСЛЯНЫЙ", "", "", "Knecht", "1", "100", "Лей", "Старая#Группа",
             "Склад №2", "", {});
    db.execute("update MAINLIST set ZPHOTOS = 'есть'");
    std::vector<int> progress;
    // Names match regardless of letter case; the third entry matches no goods and changes nothing.
    ApplyGroupAssignments(db,
                          {{"Фильтр масляный", "Масла", "Моторные"},
                           {"СВЕЧА ЗАЖИГАНИЯ", "Зажигание", "Свечи"},
                           {"Нет такого", "Г", "П"}},
                          [&](int percent) { progress.push_back(percent); });
    // One progress report per list entry, rounded: 1/3 → 33, 2/3 → 67, 3/3 → 100.
    EXPECT_EQ(progress, std::vector<int>({33, 67, 100}));
    // Every item of a matched name, in either warehouse and whatever its old group, gets
    // group#subgroup in ZNAMEPHOTOS and an empty ZPHOTOS. Item 4, whose name is not in the list,
    // keeps both.
    EXPECT_EQ(groupsById(),
              QStringList({"Масла#Моторные|", "Масла#Моторные|", "Масла#Моторные|",
                           "Тормоза#Прочее|есть", "Зажигание#Свечи|", "Масла#Моторные|"}));
    EXPECT_EQ(rows("select count(*) from MAINLIST where ID = 1 and octet_length(PHOTO1) > 0"),
              QStringList({"1"}))
        << "the pictures stay";
}

TEST_F(AssignmentsTest, ARefusedGroupChangesNoItem) {
    const QStringList before = groupsById();
    // The second entry's 600-character group fails, and the unchanged rows show that the first
    // entry was undone too.
    EXPECT_THROW(ApplyGroupAssignments(db, {{"Свеча зажигания", "Зажигание", "Свечи"},
                                            {"Фильтр масляный", QString(600, u'x'), "П"}}),
                 DbError);
    EXPECT_EQ(groupsById(), before);
}

TEST_F(AssignmentsTest, NewGoodsNamesAreAddedOnceAsWritten) {
    std::vector<CategoryAssignment> list = LoadCategoryAssignments(db);
    // Every goods name is already in the list in some letter case, so nothing is added.
    EXPECT_EQ(AddNewGoodsNames(db, list), 0) << "names compared without regard to letter case";
    AddGoods(6, "R1", "Ремень ГРМ", "", "", "Gates", "1", "100", "Лей", "", "Главный склад", "",
             {});
    AddGoods(7, "R1", "Ремень ГРМ", "", "", "Gates", "1", "100", "Лей", "", "Склад №2", "", {});
    // Two items with the same new name add one entry, with the name as written and a single-space
    // category.
    EXPECT_EQ(AddNewGoodsNames(db, list), 1);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.back(), (CategoryAssignment{"Ремень ГРМ", " "}));
}

TEST_F(AssignmentsTest, ACategoryIsAddedOnceAndDeletedByItsId) {
    EXPECT_TRUE(AddCategoryIfMissing(db, "Фильтры"));
    // The same name in other letters counts as present, so nothing is added.
    EXPECT_FALSE(AddCategoryIfMissing(db, "ФИЛЬТРЫ"));
    EXPECT_TRUE(AddCategoryIfMissing(db, "Масла"));
    std::vector<Category> categories = LoadCategories(db);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].name, "Масла");
    DeleteCategory(db, categories[0].id);
    EXPECT_EQ(rows("select MAINCTG from MAINCATEGORY"), QStringList({"Фильтры"}));
}

// The windows as the main window opens them, with the chooser and the category editor.
class AssignmentWindowsTest : public AssignmentsTest {
protected:
    void SetUp() override {
        AssignmentsTest::SetUp();
        Forms::Add(1, form.get());
        Forms::Add(39, &form39);
        Forms::Add(40, &form40);
        Forms::Add(86, &form86);
        Forms::Add(88, &form88);
        // Two categories, so the category boxes of the editors hold two entries.
        db.execute("execute procedure PROCMAINCATEGORY(-1, 'Масла')");
        db.execute("execute procedure PROCMAINCATEGORY(-1, 'Моторные')");
    }
    static QStringList gridRows(const QTableWidget* grid) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            texts << cells.join("|");
        }
        return texts;
    }
    // Fixes the clock, which names the archive file the first window test looks for.
    ClockOverride clock{QDateTime(QDate(2025, 5, 6), QTime(10, 0))};
    TForm39 form39;
    TForm40 form40;
    TForm86 form86;
    TForm88 form88;
};

TEST_F(AssignmentWindowsTest, GroupsAreAssignedAfterTheArchiveIsWritten) {
    MessageRecorder rec;
    rec.answer("Запрос", "Сформировать список товара?", true, MessageRecorder::Default::Yes);
    rec.answer("Запрос", "Удалить КОЛОДКИ ТОРМОЗНЫЕ?", true, MessageRecorder::Default::Yes);
    rec.answer("Запрос", "Выполнить назначения для товаров?", true, MessageRecorder::Default::Yes);
    rec.expectInfo("Информация", "Процедура назначения выполнена");
    ModalDriver driver([&](QWidget* shown) {
        // The callback runs for each modal window: first for form88, then for form86 while form88
        // is still handling its edit button.
        if (shown == &form86) {
            EXPECT_EQ(form86.Edit1->text(), "ФИЛЬТР МАСЛЯНЫЙ");
            EXPECT_EQ(form86.ComboBox1->currentText(), "Общая");
            EXPECT_EQ(form86.ComboBox1->count(), 2) << "the category list";
            form86.ComboBox1->setCurrentIndex(0);
            form86.ComboBox2->setCurrentIndex(1);
            form86.SpeedButton1->click();
            return;
        }
        ASSERT_EQ(shown, &form88);
        // Builds the list after the "Сформировать" question; the three goods names fill the grid.
        form88.SpeedButton1->click();
        ASSERT_EQ(form88.StringGrid1->rowCount(), 3);
        // Row 2 is the oil filter. SpeedButton2 opens form86 on it, and the chosen indexes give
        // Масла and Моторные, as the expected rows show.
        form88.StringGrid1->selectRow(2);
        form88.SpeedButton2->click();
        // Row 0 is deleted after its confirmation, leaving two rows. SpeedButton4 then asks its
        // own question, writes the archive and applies the list.
        form88.StringGrid1->selectRow(0);
        form88.SpeedButton3->click();
        EXPECT_EQ(gridRows(form88.StringGrid1),
                  QStringList({"СВЕЧА ЗАЖИГАНИЯ|Общая|Общая", "ФИЛЬТР МАСЛЯНЫЙ|Масла|Моторные"}));
        form88.SpeedButton4->click();
        EXPECT_EQ(form88.ProgressBar1->value(), 100);
    });
    ShowModal(&form88);
    rec.verify();
    EXPECT_FALSE(form88.isVisible());
    // The brake pads' entry was removed, so item 4 keeps its group and null ZPHOTOS. Item 5 gets
    // Общая#Общая from its unchanged default entry.
    EXPECT_EQ(groupsById(), QStringList({"Масла#Моторные|", "Масла#Моторные|", "Масла#Моторные|",
                                         "Тормоза#Прочее|<null>", "Общая#Общая|"}));
    EXPECT_EQ(rows("select ZNAMES, ZGROUP, ZSUBGROUP from LGROUPS2 order by ID"),
              QStringList({"СВЕЧА ЗАЖИГАНИЯ|Общая|Общая", "ФИЛЬТР МАСЛЯНЫЙ|Масла|Моторные"}))
        << "the list is kept when the window closes";
    QStringList tree;
    for (int i = 0; i < form->TreeView1->topLevelItemCount(); ++i)
        tree << form->TreeView1->topLevelItem(i)->text(0);
    EXPECT_TRUE(tree.contains("Масла")) << tree.join(",").toStdString();

    // The archive holds the goods as they were before the assignment.
    const QString archive = "Archive/06.05.2025.zip";
    ASSERT_TRUE(QFile::exists(archive));
    UnpackFile(archive, "before.fdb");
    Database before;
    before.connect(dir.filePath("before.fdb"));
    EXPECT_EQ(
        Query(before, "select ZNAMEPHOTOS from MAINLIST where ID = 1").first().value()[0].toText(),
        "Фильтры#Масляные");
}

TEST_F(AssignmentWindowsTest, AnEmptyListIsNotAppliedAndNoArchiveIsMade) {
    MessageRecorder rec;
    rec.expectError("Ошибка", "Список товаров пуст!");
    ModalDriver driver([&](QWidget*) {
        // Applying an empty list shows the error and must not write the archive checked below.
        form88.SpeedButton4->click();
        form88.close();
    });
    ShowModal(&form88);
    rec.verify();
    EXPECT_FALSE(QFile::exists("Archive/06.05.2025.zip"));
}

TEST_F(AssignmentWindowsTest, CategoriesOfNewGoodsAreChosenAndKept) {
    MessageRecorder rec;
    rec.expectInfo("Информация", "Нет нового товара");
    rec.expectError("Ошибка", "Выберите товар из списка!");
    rec.expectInfo("Информация", "Добавлен новый товар,назначьте категории");
    rec.expectError("Ошибка", "Укажите категорию!");
    rec.answer("Удаление", "Удалить свеча зажигания?", true, MessageRecorder::Default::Yes);
    int editors = 0;
    ModalDriver driver([&](QWidget* shown) {
        if (shown == &form40) {
            ++editors;
            EXPECT_EQ(form40.Edit1->text(), "Ремень ГРМ");
            EXPECT_EQ(form40.ComboBox1->count(), 2);
            // A category made only of spaces is refused with a message and the editor stays open;
            // "Ремни" is then accepted.
            form40.ComboBox1->setEditText("  ");
            form40.SpeedButton1->click();
            EXPECT_TRUE(form40.isVisible()) << "an empty category is not taken";
            form40.ComboBox1->setEditText("Ремни");
            form40.SpeedButton1->click();
            return;
        }
        ASSERT_EQ(shown, &form39);
        EXPECT_EQ(gridRows(form39.StringGrid1),
                  QStringList({"КОЛОДКИ ТОРМОЗНЫЕ| ", "СВЕЧА ЗАЖИГАНИЯ| ", "ФИЛЬТР МАСЛЯНЫЙ| "}));
        // With no new goods, SpeedButton2 only shows an information message, and SpeedButton3 with
        // no row selected shows an error. Once a goods row is added, SpeedButton2 appends it as
        // row 3.
        form39.SpeedButton2->click();
        form39.StringGrid1->clearSelection();
        form39.SpeedButton3->click();
        AddGoods(6, "R1", "Ремень ГРМ", "", "", "Gates", "1", "100", "Лей", "", "Главный склад", "",
                 {});
        form39.SpeedButton2->click();
        ASSERT_EQ(form39.StringGrid1->rowCount(), 4);
        form39.StringGrid1->selectRow(3);
        form39.SpeedButton3->click();
        // Row 1, the spark plug name, is deleted after its confirmation, which the stored CATEGORY
        // rows show.
        form39.StringGrid1->selectRow(1);
        form39.SpeedButton4->click();
        form39.close();
    });
    ShowModal(&form39);
    rec.verify();
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(rows("select ZNAMES, ZCATEGORY from CATEGORY order by ID"),
              QStringList({"КОЛОДКИ ТОРМОЗНЫЕ| ", "ФИЛЬТР МАСЛЯНЫЙ| ", "Ремень ГРМ|Ремни"}));
    // Ordered by upper(MAINCTG) so that the expected order does not depend on letter case.
    EXPECT_EQ(rows("select MAINCTG from MAINCATEGORY order by upper(MAINCTG)"),
              QStringList({"Масла", "Моторные", "Ремни"}))
        << "a typed category joins the list";
}

TEST_F(AssignmentWindowsTest, ACategoryIsRemovedFromTheList) {
    MessageRecorder rec;
    rec.expectError("Ошибка", "Укажите категорию!");
    ModalDriver driver([&](QWidget* shown) {
        if (shown == &form40) {
            // An empty name gives the error. "масла" then removes Масла despite the different
            // case, leaving one entry.
            form40.ComboBox1->setEditText("");
            form40.SpeedButton2->click();
            form40.ComboBox1->setEditText("масла");
            form40.SpeedButton2->click();
            EXPECT_EQ(form40.ComboBox1->count(), 1);
            EXPECT_EQ(form40.ComboBox1->itemText(0), "Моторные");
            form40.close();
            return;
        }
        form39.StringGrid1->selectRow(0);
        form39.SpeedButton3->click();
        form39.close();
    });
    ShowModal(&form39);
    rec.verify();
    EXPECT_EQ(rows("select MAINCTG from MAINCATEGORY"), QStringList({"Моторные"}));
}

} // namespace
