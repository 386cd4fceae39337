/*
 * Drives the fixture's shop window through its layout, filling commands, current-row handling and
 * saved column widths, and checks what the grids, the tree, the status bar and the picture show
 * afterwards. Tests call the window's handlers directly or emit the signals a user action would,
 * then read the results back through the fixture's Column, Ids and Shown helpers, which fetch
 * every batch of the goods grid model first. Settings such as GraphNull and ColsWidth are written
 * before the command that reads them, because in these tests they take effect only when that
 * command runs. The four fixture aliases group the tests and share one setup.
 */
#include "core/base/clock.h"
#include "core/ui/zero_stock_delegate.h"
#include "main_window_fixture.h"
#include "message_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using MainWindowLayoutTest = MainWindowTest;

// Nothing is listed until a command runs, so both grids start with their thirteen columns and no
// rows. ID (column 0) and the purchase price (column 7) start hidden.
TEST_F(MainWindowLayoutTest, StartsWithTheGoodsColumnsAndAnEmptyGrid) {
    const QStringList titles = {"ID",        "Наименование", "Артикул",    "Производитель",
                                "Доп.инфо",  "Полка",        "Количество", "Зак.цена",
                                "Прод.цена", "Валюта",       "Примечание", "Склад"};
    // The first twelve titles are the same in both grids; only column 12's title differs, and it
    // is checked after the loop.
    for (QTableView* grid : {form->DBGrid1, form->DBGrid2}) {
        ASSERT_EQ(grid->model()->columnCount(), 13);
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]) << c;
        EXPECT_TRUE(grid->isColumnHidden(0)) << "ID";
        EXPECT_TRUE(grid->isColumnHidden(7)) << "Зак.цена";
        EXPECT_EQ(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(grid->model()->rowCount(), 0);
    }
    EXPECT_EQ(form->DBGrid1->model()->headerData(12, Qt::Horizontal).toString(), "Штрихкод");
    EXPECT_EQ(form->DBGrid2->model()->headerData(12, Qt::Horizontal).toString(), "Штрих-код");
    EXPECT_EQ(form->ActionSell->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->ActionAddToBasket->shortcut(), QKeySequence(Qt::Key_F7));

    // The purchase-price check box shows and hides the column in both grids.
    form->CheckBox1->setChecked(true);
    // Checking the purchase-price box reveals column 7 in both grids at once, not only in the
    // goods grid.
    EXPECT_FALSE(form->DBGrid1->isColumnHidden(7));
    EXPECT_FALSE(form->DBGrid2->isColumnHidden(7));
    // ApplyStartLayout resets the check box as well as the column; otherwise the box would stay
    // checked over a hidden column.
    form->ApplyStartLayout();
    EXPECT_TRUE(form->DBGrid1->isColumnHidden(7));
    EXPECT_FALSE(form->CheckBox1->isChecked());
}

// ClockOverride fixes the time the handler reads, and Timer2Timer is called directly instead of
// waiting out the 1000 ms interval. For example, 9:05:07 on 14 March 2025 becomes "14.03.2025" in
// panel 3 and "09:05:07" in panel 4.
TEST_F(MainWindowLayoutTest, TheClockWritesDateAndTimeIntoTheStatusBar) {
    ClockOverride clock(QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7)));
    EXPECT_EQ(form->Timer2->interval(), 1000);
    EXPECT_TRUE(form->Timer2->isActive());
    form->Timer2Timer();
    EXPECT_EQ(form->StatusPanels[3]->text(), "14.03.2025");
    EXPECT_EQ(form->StatusPanels[4]->text(), "09:05:07");
    form->SetAccessText("Доступ пользователя");
    EXPECT_EQ(form->StatusPanels[1]->text(), "Доступ пользователя");
}

// ShowPanel "1" makes ApplyPanel show Panel1. Hiding the panel from the popup writes "0" back, so
// the next ApplyPanel keeps it hidden.
TEST_F(MainWindowLayoutTest, TheSidePanelFollowsShowPanel) {
    WriteConfig("ShowPanel", "1");
    form->ApplyPanel();
    EXPECT_FALSE(form->Panel1->isHidden());
    form->PopupHidePanel->trigger();
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(ReadConfig("ShowPanel"), "0");
    form->ApplyPanel();
    EXPECT_TRUE(form->Panel1->isHidden());
}

// --- Filling commands ------------------------------------------------------------------------

using MainWindowFillTest = MainWindowTest;

// Five goods rows share three names, so the name list holds three distinct names in sorted order,
// and the tree gets one top-level node per group.
TEST_F(MainWindowFillTest, RefreshFillsTreeAndNamesButLeavesTheGridEmpty) {
    form->RefreshGoods();
    QStringList names;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        names.append(form->ComboBox1->itemText(i));
    EXPECT_EQ(names, QStringList({"Колодки тормозные", "Свеча зажигания", "Фильтр масляный"}));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(form->TreeView1->topLevelItemCount(), 3);
}

// The name text matches any part of a name regardless of case: "масл" finds "Фильтр масляный".
// "Все склады" applies no warehouse filter. The spark plug lies only in the main warehouse, so
// "Склад №2" with "свеча" lists nothing.
TEST_F(MainWindowFillTest, NameListWithAndWithoutWarehouse) {
    struct Case {
        const char* warehouse;
        const char* name;
        QStringList ids;
    };
    for (const Case& c :
         {Case{"Все склады", "масл", {"1", "2", "3"}}, Case{"Склад №2", "Фильтр", {"3"}},
          Case{"Главный склад", "свеча", {"5"}}, Case{"Склад №2", "свеча", {}}}) {
        // ChooseWarehouse asserts that the entry exists, so the list must hold "Все склады"
        // besides the two warehouses the fixture passes.
        ChooseWarehouse(QString::fromUtf8(c.warehouse));
        form->ComboBox1->setEditText(QString::fromUtf8(c.name));
        form->ComboBox1Change();
        QStringList ids = Ids();
        // Sorted, because these cases check which rows are listed, not their order.
        ids.sort();
        EXPECT_EQ(ids, c.ids) << c.warehouse << " / " << c.name;
    }
}

// Each typed key restarts NameTimer without querying. NameTimerTimer stands in for the pause: it
// lists what "Свеч" matches (row 5) and stops the timer.
TEST_F(MainWindowFillTest, TypingIntoTheNameListFillsPickingFromItFillsSettingItDoesNot) {
    ChooseWarehouse("Все склады");
    for (QChar typed : QString("Свеч")) {
        QTest::sendKeyEvent(QTest::Click, form->ComboBox1->lineEdit(), Qt::Key_unknown,
                            QString(typed), Qt::NoModifier);
        // Nothing is listed while the clerk is still typing.
        EXPECT_FALSE(dm.IBQuery1->isOpen());
        EXPECT_TRUE(form->NameTimer->isActive());
    }
    form->NameTimerTimer(); // the pause
    EXPECT_EQ(Ids(), QStringList({"5"}));
    EXPECT_FALSE(form->NameTimer->isActive());

    // RefreshGoods moves the current name to index 0 without refilling, so the grid still shows
    // row 5.
    form->RefreshGoods(); // selects the first name without listing it
    EXPECT_EQ(Ids(), QStringList({"5"}));

    // Picking index 0, "Колодки тормозные", lists that name at once, which is the brake pads, row
    // 4.
    emit form->ComboBox1->activated(0);
    EXPECT_EQ(Ids(), QStringList({"4"})) << "Колодки тормозные";

    // Enter in the name list does nothing.
    form->ComboBox1->setEditText("Фильтр");
    QTest::keyClick(form->ComboBox1, Qt::Key_Return);
    EXPECT_EQ(Ids(), QStringList({"4"}));
}

// The search ignores the chosen warehouse: with "Склад №2" chosen, "w712" still finds row 2 in the
// main warehouse. It matches code, analogues, brand, barcode and shelf without regard to case.
// "w712" finds rows 2 and 3 by code and row 1 through its analogues "W712,".
TEST_F(MainWindowFillTest, SearchFindsGoodsOfEveryWarehouseAndKeepsAHistoryWithoutDuplicates) {
    ChooseWarehouse("Склад №2");
    struct Case {
        const char* text;
        QStringList ids;
    };
    for (const Case& c : {Case{"w712", {"1", "2", "3"}},    // code and analogues, both warehouses
                          Case{"bosch", {"4"}},             // brand
                          Case{"5901234", {"4"}},           // barcode
                          Case{"B1", {"3"}},                // shelf
                          Case{"oc90", {"1", "2", "3"}},    // code and analogues
                          Case{"W712", {"1", "2", "3"}}}) { // again, in other letters
        form->ComboBox2->setEditText(QString::fromUtf8(c.text));
        form->SpeedButton19Click();
        QStringList ids = Ids();
        ids.sort();
        EXPECT_EQ(ids, c.ids) << c.text;
    }
    QStringList history;
    for (int i = 0; i < form->ComboBox2->count(); ++i)
        history.append(form->ComboBox2->itemText(i));
    // Six searches leave five entries, because "W712" repeats "w712" in other letters and is not
    // added again.
    EXPECT_EQ(history, QStringList({"w712", "bosch", "5901234", "B1", "oc90"}));

    // Enter in the box and picking from the history search too.
    form->ComboBox2->setEditText("NGK");
    // Return searches too, and "NGK" is appended as the sixth entry.
    QTest::keyClick(form->ComboBox2, Qt::Key_Return);
    EXPECT_EQ(Ids(), QStringList({"5"}));
    form->ComboBox2->setCurrentIndex(1);
    // Picking entry 1 ("bosch") runs that search again without adding a duplicate, so the count
    // stays at six.
    emit form->ComboBox2->activated(1);
    EXPECT_EQ(Ids(), QStringList({"4"}));
    EXPECT_EQ(form->ComboBox2->count(), 6);
}

TEST_F(MainWindowFillTest, SearchWithoutTextOrWithoutResultSaysSo) {
    // Both the empty text and the placeholder "Поиск..." count as no search text; each gives an
    // error and leaves the history empty.
    for (const char* text : {"", "Поиск..."}) {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        form->ComboBox2->setEditText(QString::fromUtf8(text));
        form->SpeedButton19Click();
    }
    EXPECT_EQ(form->ComboBox2->count(), 0) << "nothing to remember";

    MessageRecorder messages;
    // A search without hits gives an information message, not an error, and leaves the grid empty.
    messages.expectInfo("Информация", "Ничего не найдено");
    form->ComboBox2->setEditText("нет такого");
    form->SpeedButton19Click();
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
}

TEST_F(MainWindowFillTest, ScannerModeEmptiesTheSearchBoxForTheNextCode) {
    // With CheckBox3 checked, the box is emptied after each search so the next scanned code starts
    // fresh. The repeated "4009026" is not stored twice, so two entries remain, and the last
    // search lists row 1.
    form->CheckBox3->setChecked(true);
    for (const char* code : {"4009026", "5901234", "4009026"}) {
        form->ComboBox2->setEditText(QString::fromUtf8(code));
        form->SpeedButton19Click();
        EXPECT_EQ(form->ComboBox2->currentText(), "") << code;
    }
    EXPECT_EQ(Ids(), QStringList({"1"}));
    EXPECT_EQ(form->ComboBox2->count(), 2);
}

// Row 6 is named "Фильтры", like a group, but sits under "Разное". Top-level groups come out in
// alphabetical order, four in all.
TEST_F(MainWindowFillTest, TheTreeListsGoodsOnlyUnderNameNodes) {
    // A goods item named like a group: the group node still lists nothing.
    AddGoods(6, "X1", "Фильтры", "", "E1", "Febi", "1", "5", "Лей", "Разное#Разное",
             "Главный склад", "", {});
    form->RefreshGoods();
    ASSERT_EQ(form->TreeView1->topLevelItemCount(), 4);
    QStringList groups;
    for (int i = 0; i < 4; ++i)
        groups.append(form->TreeView1->topLevelItem(i)->text(0));
    EXPECT_EQ(groups, QStringList({"Зажигание", "Разное", "Тормоза", "Фильтры"}));
    // Two groups with a subgroup "Прочее" each have their own.
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->child(0)->text(0), "Прочее");
    EXPECT_EQ(form->TreeView1->topLevelItem(2)->child(0)->text(0), "Прочее");
    QTreeWidgetItem* filters = form->TreeView1->topLevelItem(3);
    ASSERT_EQ(filters->childCount(), 1);
    // The names of a subgroup are read when it is opened.
    EXPECT_EQ(filters->child(0)->childCount(), 0);
    EXPECT_EQ(filters->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    filters->setExpanded(true);
    filters->child(0)->setExpanded(true);
    // The three oil-filter rows share one name and so make one name node.
    ASSERT_EQ(filters->child(0)->childCount(), 1) << "three rows, one name";
    QTreeWidgetItem* oilFilter = filters->child(0)->child(0);
    EXPECT_EQ(oilFilter->text(0), "Фильтр масляный");

    ChooseWarehouse("Все склады");
    form->TreeView1->setCurrentItem(oilFilter);
    form->TreeView1Click();
    // A name node lists its rows in the chosen warehouse ordered by shelf: A1, A2, B1 gives rows
    // 1, 2 and 3.
    EXPECT_EQ(Ids(), QStringList({"1", "2", "3"})) << "by shelf";
    ChooseWarehouse("Склад №2");
    // Clicking again re-reads the same current node under the newly chosen warehouse, leaving only
    // row 3.
    form->TreeView1Click();
    EXPECT_EQ(Ids(), QStringList({"3"}));

    ChooseWarehouse("Все склады");
    // Group and subgroup nodes list nothing, even when a goods item carries the group's name.
    for (QTreeWidgetItem* node : {filters, filters->child(0)}) {
        form->TreeView1->setCurrentItem(node);
        form->TreeView1Click();
        EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0) << node->text(0).toStdString();
    }
    form->TreeView1->topLevelItem(1)->child(0)->setExpanded(true);
    QTreeWidgetItem* namedLikeGroup = form->TreeView1->topLevelItem(1)->child(0)->child(0);
    form->TreeView1->setCurrentItem(namedLikeGroup);
    form->TreeView1Click();
    // The node named "Фильтры" under "Разное" lists row 6. Listing follows the node's level, not
    // its text.
    EXPECT_EQ(Ids(), QStringList({"6"}));

    form->PopupCollapse->trigger();
    // Expanding all also loads the names of subgroups never opened, such as the ignition one.
    form->PopupExpand->trigger();
    EXPECT_TRUE(filters->isExpanded());
    EXPECT_TRUE(filters->child(0)->isExpanded());
    QTreeWidgetItem* ignition = form->TreeView1->topLevelItem(0);
    ASSERT_EQ(ignition->child(0)->childCount(), 1) << "read by expanding all";
    EXPECT_EQ(ignition->child(0)->child(0)->text(0), "Свеча зажигания");
    EXPECT_TRUE(ignition->child(0)->isExpanded());
    // Collapsing all folds the top-level nodes.
    form->PopupCollapse->trigger();
    EXPECT_FALSE(filters->isExpanded());
}

TEST_F(MainWindowFillTest, GoodsListByBrandOfOneOrEveryWarehouseWithTheFirstRowCurrent) {
    ChooseWarehouse("Все склады");
    // The goods list is ordered by brand, and its first row becomes current, so CurrentGoodsRow
    // reads Bosch's BP10.
    form->ActionGoodsList->trigger();
    EXPECT_EQ(Column(form->DBGrid1, "ZBRAND"),
              QStringList({"Bosch", "Knecht", "Mann", "Mann", "NGK"}));
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(form->CurrentGoodsRow().value()["ZCODE"].toText(), "BP10");
    ChooseWarehouse("Склад №2");
    // The same command in "Склад №2" keeps only the rows there: Bosch (4) and Mann (3).
    form->GoodsListCommand();
    EXPECT_EQ(Column(form->DBGrid1, "ZBRAND"), QStringList({"Bosch", "Mann"}));
}

TEST_F(MainWindowFillTest, SortingByATitleKeepsTheParametersAndNeedsAnOrder) {
    ChooseWarehouse("Главный склад");
    // In the main warehouse, "а" matches rows 1, 2 and 5.
    form->ComboBox1->setEditText("а"); // every name but the brake pads' in this warehouse
    form->ComboBox1Change();
    ASSERT_EQ(Ids().size(), 3);
    // A title click re-sorts by that column's field and switches the query to a list of IDs that
    // reads rows by them.
    emit form->DBGrid1->horizontalHeader()->sectionClicked(2); // "Артикул"
    EXPECT_EQ(Column(form->DBGrid1, "ZCODE"), QStringList({"OC90", "SP77", "W712"}));
    EXPECT_TRUE(dm.IBQuery1->idList()) << "sorted by IDs, the rows read by them";
    form->DBGrid1TitleClick(6); // "Количество"
    // Counts 5, 0 and 8 sort to 0, 5, 8.
    EXPECT_EQ(Column(form->DBGrid1, "ZCOUNT"), QStringList({"0", "5", "8"}));
    // Sorting again starts from the ID-list query and still gives the code order.
    form->DBGrid1TitleClick(2); // and again by "Артикул", from the list sorted by IDs
    EXPECT_EQ(Column(form->DBGrid1, "ZCODE"), QStringList({"OC90", "SP77", "W712"}));

    // A list from a statement without "order" stays as it is.
    const QString unordered = "select * from MAINLIST where upper(ZSKLAD)=:Name_param1";
    dm.IBQuery1->setSql(unordered);
    dm.IBQuery1->setParam("Name_param1", "СКЛАД №2");
    dm.IBQuery1->open();
    const QStringList before = Ids();
    // A title click on a statement without "order" leaves both the SQL and the rows as they were.
    form->DBGrid1TitleClick(3);
    EXPECT_EQ(dm.IBQuery1->sql(), unordered);
    EXPECT_EQ(Ids(), before);

    // Nothing to sort in a closed list.
    dm.IBQuery1->close();
    // On a closed query a title click opens nothing.
    form->DBGrid1TitleClick(2);
    EXPECT_FALSE(dm.IBQuery1->isOpen());
}

TEST_F(MainWindowFillTest, AFillThatTheDatabaseRefusesShowsItsMessageAndLeavesTheGridClosed) {
    form->GoodsListCommand();
    ASSERT_EQ(Ids().size(), 5);
    dm.IBQuery1->setSql("select * from MAINLIST where NOSUCHCOLUMN = 1 order by ZNAME");
    MessageRecorder messages;
    messages.expectError("Ошибка сортировки");
    // The invalid column makes the re-sort fail. The window reports "Ошибка сортировки" with the
    // database's text, which names the column, and leaves the query closed and the grid empty.
    form->DBGrid1TitleClick(2);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(dm.IBQuery1->isOpen());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains("NOSUCHCOLUMN"))
        << messages.messages()[0].text.toStdString();
}

// --- The current row: analogues, picture ------------------------------------------------------

using MainWindowRowTest = MainWindowTest;

TEST_F(MainWindowRowTest, ClickingAGoodsRowShowsItsAnaloguesAndPicture) {
    ChooseWarehouse("Все склады");
    form->ComboBox1->setEditText("масл");
    form->ComboBox1Change();
    // A fill resets the picture to the green nophoto.jpg.
    EXPECT_TRUE(IsGreen(MiddleColour(form->Image2Picture()))) << "no photo after a fill";

    // A click lists as analogues the rows whose code appears in the clicked row's analogues:
    // "W712," gives rows 2 and 3. It also shows the row's red picture.
    form->DBGrid1CellClick(SelectId("1"));
    QStringList analogues = AnalogueIds();
    analogues.sort();
    EXPECT_EQ(analogues, QStringList({"2", "3"}));
    EXPECT_TRUE(IsRed(MiddleColour(form->Image2Picture())));

    // Prices and currencies as the analogues grid shows them: "$" converted at 17,5.
    const auto* analogueModel = form->DBGrid2->model();
    // Row 2 costs 10 in "$", shown as 10 × 17,5 = 175 in "Лей" at the rate the fixture sets.
    EXPECT_EQ(analogueModel->index(0, 8).data().toString(), "175");
    EXPECT_EQ(analogueModel->index(0, 9).data().toString(), "Лей");

    // Neither analogue row has a picture, so clicking in the analogues grid shows nophoto.
    form->DBGrid2CellClick();
    EXPECT_TRUE(IsGreen(MiddleColour(form->Image2Picture())));

    // A row without a picture shows "no photo"; its analogues are the other code's.
    form->DBGrid1CellClick(SelectId("2"));
    // Row 2's analogues "OC90," give row 1.
    EXPECT_EQ(AnalogueIds(), QStringList({"1"}));
    EXPECT_TRUE(IsGreen(MiddleColour(form->Image2Picture())));

    // Moving with the keyboard does not touch the analogues.
    SelectId("1");
    EXPECT_EQ(AnalogueIds(), QStringList({"1"}));

    // The next fill empties them and resets the picture.
    form->DBGrid1CellClick(SelectId("1"));
    // A new fill empties the analogues grid and resets the picture.
    form->GoodsListCommand();
    EXPECT_EQ(AnalogueIds(), QStringList());
    EXPECT_TRUE(IsGreen(MiddleColour(form->Image2Picture())));
}

TEST_F(MainWindowRowTest, WithoutNoPhotoFileThePictureIsEmpty) {
    ASSERT_TRUE(QFile::remove("nophoto.jpg"));
    // Without the file, LoadNoPhoto leaves a null picture and shows the text "нет фото" instead.
    form->LoadNoPhoto();
    EXPECT_TRUE(form->Image2Picture().isNull());
    EXPECT_EQ(form->Image2->text(), "нет фото");
}

TEST_F(MainWindowRowTest, ZeroStockIsMarkedOnlyWithGraphNull) {
    ChooseWarehouse("Главный склад");
    form->GoodsListCommand();
    // Ordered by brand, the main warehouse gives Knecht (1), Mann (2) and NGK (5). Row 2's count
    // of 0 is in grid row 1, column 6.
    ASSERT_EQ(Ids(), QStringList({"1", "2", "5"})); // Knecht, Mann, NGK
    const QModelIndex stocked = form->DBGrid1->model()->index(0, 6);
    const QModelIndex empty = form->DBGrid1->model()->index(1, 6);
    EXPECT_FALSE(form->ZeroStockMark->marks(empty)) << "GraphNull not set";

    // GraphNull is read when the list is filled, so the setting needs a new fill before marks
    // changes.
    WriteConfig("GraphNull", "1");
    form->GoodsListCommand();
    EXPECT_TRUE(form->ZeroStockMark->marks(empty));
    EXPECT_FALSE(form->ZeroStockMark->marks(stocked));
    EXPECT_FALSE(form->ZeroStockMark->marks(form->DBGrid1->model()->index(1, 5)))
        << "only the stock column";

    // The mark is drawn 28 pixels right of the cell's left edge.
    QImage canvas(200, 24, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 0, 120, 24);
        option.state = QStyle::State_Enabled;
        form->ZeroStockMark->paint(&painter, option, empty);
    }
    // For a cell starting at x = 10, the mark starts at 10 + 28 = 38.
    const QRect mark = form->ZeroStockMark->markRect(QRect(10, 0, 120, 24));
    EXPECT_EQ(mark.left(), 38);
    // A reddish pixel inside the mark and a white one 4 px left of it show the mark is drawn only
    // in its own rectangle.
    const QColor drawn = canvas.pixelColor(mark.left() + 7, mark.top() + 3);
    EXPECT_GT(drawn.red(), 150);
    EXPECT_LT(drawn.green(), 100);
    EXPECT_EQ(canvas.pixelColor(mark.left() - 4, mark.top() + 3), QColor(Qt::white));

    WriteConfig("GraphNull", "0");
    // Setting "0" and filling again removes the mark.
    form->GoodsListCommand();
    EXPECT_FALSE(form->ZeroStockMark->marks(empty));
}

// --- Column widths ---------------------------------------------------------------------------

using MainWindowWidthsTest = MainWindowTest;

TEST_F(MainWindowWidthsTest, WrittenOnceTheUserStopsResizingNotOnEveryMove) {
    QHeaderView* header = form->DBGrid1->horizontalHeader();
    const int normal = header->defaultSectionSize();
    for (int width : {120, 130, 140})
        header->resizeSection(2, width);
    EXPECT_TRUE(form->ColsWidthTimer->isActive());
    EXPECT_EQ(ReadConfig("ColsWidth"), "") << "not yet";

    // The save covers columns 1 to 12 (ID is not stored) as a comma list with a trailing comma,
    // and it stops the timer.
    form->SaveColsWidth(); // as the timer does
    QStringList expected;
    for (int column = 1; column <= 12; ++column)
        expected.append(QString::number(column == 2 ? 140 : normal));
    EXPECT_EQ(ReadConfig("ColsWidth"), expected.join(",") + ",");
    EXPECT_FALSE(form->ColsWidthTimer->isActive());

    // The hidden purchase-price column keeps its width instead of 0.
    form->CheckBox1->setChecked(true);
    header->resizeSection(7, 77);
    form->CheckBox1->setChecked(false);
    form->SaveColsWidth();
    // Column 7 is item 6 of the list because the list starts at column 1. The hidden column keeps
    // its last width, 77.
    EXPECT_EQ(ReadConfig("ColsWidth").split(",")[6], "77");
}

TEST_F(MainWindowWidthsTest, AppliedAfterEachFillToBothGrids) {
    // Item k of the list is the width of column k. For example, 65 is column 7's width.
    WriteConfig("ColsWidth", "150,60,70,80,90,55,65,75,85,95,105,115,");
    form->GoodsListCommand();
    // Applying the widths does not start the timer, so a fill does not cause a save.
    EXPECT_FALSE(form->ColsWidthTimer->isActive()) << "applying is no resizing by the user";
    const QList<int> widths = {150, 60, 70, 80, 90, 55, 65, 75, 85, 95, 105, 115};
    for (int column = 1; column <= 12; ++column) {
        if (column != 7) {
            EXPECT_EQ(form->DBGrid1->columnWidth(column), widths[column - 1]) << column;
        }
    }
    form->CheckBox1->setChecked(true);
    // The hidden column got its width too, and shows 65 once it is revealed.
    EXPECT_EQ(form->DBGrid1->columnWidth(7), 65) << "kept for the hidden column";

    WriteConfig("ColsWidth", "44,");
    // A click fills the analogues grid, which takes the new width at once. The single item "44,"
    // sets only column 1.
    form->DBGrid1CellClick(SelectId("1"));
    EXPECT_EQ(form->DBGrid2->columnWidth(1), 44);
    EXPECT_EQ(form->DBGrid1->columnWidth(1), 150) << "the goods grid waits for its next fill";

    // An empty value or " " leaves the widths.
    for (const char* value : {"", " "}) {
        // An empty or blank value is ignored, so the goods grid keeps its earlier width of 150.
        WriteConfig("ColsWidth", QString::fromUtf8(value));
        form->GoodsListCommand();
        EXPECT_EQ(form->DBGrid1->columnWidth(1), 150);
    }
}

} // namespace
