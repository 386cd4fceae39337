/*
 * Tests the expenses list window TForm35 and its card TForm36 on a fresh database, with the dollar
 * and euro rates stored and the clock fixed on 15 March 2025. Rows are written straight through
 * SaveExpense. The tests then choose a month, search, total, add, change, delete, export or start
 * the calculator through buttons and menu items. ModalDriver drives the card, MessageRecorder
 * checks the dialogs, and PlatformRecorder records calculator starts and opened documents. Results
 * are compared by reading RASHODI back with SQL or reading the grid's STATTJA column.
 */
#include "core/base/clock.h"
#include "core/db/transaction.h"
#include "directories_fixture.h"
#include "platform_recorder.h"
#include "sales/expense_store.h"
#include "sales/expenses_window.h"
#include "spreadsheet/sheet_export.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The expenses window on 15 March 2025, rates 17,5 for the dollar and 19 for the euro.
class ExpensesTest : public DirectoryDbTest {
protected:
    void SetUp() override {
        DirectoryDbTest::SetUp();
        // The rates 17.5 and 19 are stored before any window exists, so every total below converts
        // at them.
        db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
        list = std::make_unique<TForm35>();
        card = std::make_unique<TForm36>();
        // Registered as forms 35 and 36 before any test shows the list.
        Forms::Add(35, list.get());
        Forms::Add(36, card.get());
    }
    void TearDown() override {
        list.reset();
        card.reset();
        DirectoryDbTest::TearDown();
    }

    // Passes no ID, so each call adds a row; the currency defaults to "Лей" and the note to empty.
    void Store(const QDate& date, const QString& item, const QString& sum,
               const QString& currency = "Лей", const QString& note = QString()) {
        SaveExpense(db, std::nullopt, {date, item, sum, currency, note});
    }
    // The items the grid shows, fetching every row.
    QStringList ShownItems() {
        // fetchAll runs before counting, so the loop covers every row and not only those fetched
        // so far.
        list->IBQuery->fetchAll();
        QStringList items;
        for (int row = 0; row < list->IBQuery->fetchedRows(); ++row)
            items << list->IBQuery->rowAt(row)["STATTJA"].toText();
        return items;
    }
    void SelectItem(const QString& item) {
        const int row = int(ShownItems().indexOf(item));
        ASSERT_GE(row, 0) << item.toStdString();
        list->DBGrid1->setCurrentIndex(list->IBQuery->index(row, 2));
    }
    // Sets the year first, then the month. activated is emitted by hand because setCurrentIndex
    // alone does not emit it, and the list reruns its month on that signal.
    void ChooseMonth(int month, int year) {
        list->SpinEdit1->setValue(year);
        list->ComboBox1->setCurrentIndex(month - 1);
        emit list->ComboBox1->activated(month - 1);
    }
    QString CurrentItem() {
        const std::optional<Row> row = list->CurrentRow();
        return row ? (*row)["STATTJA"].toText() : QString();
    }

    // Fixed at 10:00 on 15 March 2025, so the list opens on March 2025 and a new card dates its
    // expense 15 March.
    ClockOverride clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    std::unique_ptr<TForm35> list;
    std::unique_ptr<TForm36> card;
};

// The 28 February row stays out and the 1 March row is shown, so the month starts on its first
// day. The year spinner is limited to 2010 to 2099.
TEST_F(ExpensesTest, OpensOnTheCurrentMonth) {
    Store(QDate(2025, 2, 28), "Аренда", "100");
    Store(QDate(2025, 3, 1), "Зарплата", "200");
    list->show();
    EXPECT_EQ(list->windowTitle(), "Расходы");
    EXPECT_EQ(list->ComboBox1->currentText(), "Март");
    EXPECT_EQ(list->SpinEdit1->value(), 2025);
    EXPECT_EQ(list->SpinEdit1->minimum(), 2010);
    EXPECT_EQ(list->SpinEdit1->maximum(), 2099);
    EXPECT_EQ(list->SpinEdit1->toolTip(), "Выберите год");
    EXPECT_EQ(list->Edit1->text(), "Поиск...");
    EXPECT_EQ(ShownItems(), QStringList{"Зарплата"});
    const QStringList titles = {"Дата", "Статья расходов", "Сумма", "Валюта", "Примечание"};
    const QStringList columns = {"ZDATE", "STATTJA", "ZSUMA", "ODOPLATI", "PRIMECHANIE"};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(list->IBQuery->headerData(list->IBQuery->columnIndex(columns[i]), Qt::Horizontal)
                      .toString(),
                  titles[i]);
}

// The month runs from its first to its last day, February to the 29th in a leap year; the year's
// up-down control reruns the month as the month list does.
TEST_F(ExpensesTest, TheMonthRunsFromItsFirstToItsLastDay) {
    struct Case {
        int month;
        int year;
        QStringList items;
    };
    // Each item is named after its own date, so the shown list tells which days fell inside the
    // chosen month.
    for (const auto& [date, item] : std::vector<std::pair<QDate, QString>>{
             {QDate(2024, 1, 31), "31.01.2024"},
             {QDate(2024, 2, 1), "01.02.2024"},
             {QDate(2024, 2, 29), "29.02.2024"},
             {QDate(2024, 3, 1), "01.03.2024"},
             {QDate(2023, 2, 28), "28.02.2023"},
             {QDate(2023, 3, 1), "01.03.2023"},
             {QDate(2025, 12, 31), "31.12.2025"},
         })
        Store(date, item, "1");
    // Each case is a month, a year and the sorted items expected. February 2024 reaches the 29th,
    // February 2023 only the 28th, and June 2024 shows nothing.
    const Case cases[] = {
        {2, 2024, {"01.02.2024", "29.02.2024"}},
        {2, 2023, {"28.02.2023"}},
        {3, 2023, {"01.03.2023"}},
        {12, 2025, {"31.12.2025"}},
        {1, 2024, {"31.01.2024"}},
        {6, 2024, {}},
    };
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "." + std::to_string(c.year));
        ChooseMonth(c.month, c.year);
        QStringList shown = ShownItems();
        // Sorted because the test does not fix the grid's order within a month.
        shown.sort();
        EXPECT_EQ(shown, c.items);
    }
    ChooseMonth(12, 2024);
    // stepUp changes only the year, so this checks that the spinner alone reruns the query, for
    // December 2025.
    list->SpinEdit1->stepUp(); // 2025, December still chosen
    EXPECT_EQ(ShownItems(), QStringList{"31.12.2025"});
}

// Each expense counts in the local currency at the stored rates (17,5 and 19): added as they
// stand, 100 Лей and 100 Euro would make "200 Лей".
TEST_F(ExpensesTest, TheTotalConvertsEveryCurrencyAtTheStoredRates) {
    struct Case {
        std::vector<std::pair<QString, QString>> expenses; // sum, currency
        QString total;
    };
    // 100 + 100 × 19 = 2000. 100 + 10 × 17,5 + 2,5 × 19 = 100 + 175 + 47,5 = 322,5. 0,01 × 17,5 =
    // 0,175, which is shown as 0,17. An empty month totals 0.
    const Case cases[] = {
        {{{"100", "Лей"}, {"100", "Euro"}}, "2000"},
        {{{"100", "Лей"}, {"10", "Dollar"}, {"2,5", "Euro"}}, "322,5"},
        {{{"0,01", "Dollar"}}, "0,17"}, // 0,175 is cut, not rounded
        {{{"12,34", "Лей"}}, "12,34"},
        {{}, "0"},
    };
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        // Each case starts from an empty table, and ChooseMonth reruns the list so the total reads
        // the new rows.
        db.execute("delete from RASHODI");
        for (const auto& [sum, currency] : c.expenses)
            Store(QDate(2025, 3, 10), "Аренда", sum, currency);
        ChooseMonth(3, 2025);
        MessageRecorder messages;
        messages.expectInfo("Информация", "Общая сумма расходов: " + c.total + " Лей");
        list->SpeedButton4->click();
    }
}

// The item's sum counts the rows whose item is written exactly as the current one.
TEST_F(ExpensesTest, TheItemSumCountsOnlyTheItemWrittenExactlyAlike) {
    // 100 Лей and 20 Euro under "Аренда" give 100 + 20 × 19 = 480. The lower-case "аренда" and
    // "Аренда склада" are left out of that sum, and "аренда" alone sums to 50.
    Store(QDate(2025, 3, 1), "Аренда", "100");
    Store(QDate(2025, 3, 2), "аренда", "50");
    Store(QDate(2025, 3, 3), "Аренда", "20", "Euro");
    Store(QDate(2025, 3, 4), "Аренда склада", "7");
    list->show();
    SelectItem("Аренда");
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Общая сумма расходов: 480 Лей");
        list->SpeedButton5->click();
    }
    SelectItem("аренда");
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Общая сумма расходов: 50 Лей");
        list->SpeedButton5->click();
    }
}

// Two items sit in STATTI, and the card lists "аренда" first although "Зарплата" has the lower ID.
// An item not in the list can still be typed.
TEST_F(ExpensesTest, AddAndChangeThroughTheCard) {
    db.execute("insert into STATTI (ID, STATTJA) values (1, 'Зарплата')");
    db.execute("insert into STATTI (ID, STATTJA) values (2, 'аренда')");
    list->show();
    ModalDriver adding([&](QWidget* shown) {
        ASSERT_EQ(shown, card.get());
        EXPECT_EQ(card->windowTitle(), "Добавить статью расходов");
        EXPECT_EQ(card->SpeedButton1->toolTip(), "Сохранить статью расходов");
        EXPECT_EQ(card->DateTimePicker1->date(), QDate(2025, 3, 15));
        ASSERT_EQ(card->ComboBox1->count(), 2);
        EXPECT_EQ(card->ComboBox1->itemText(0), "аренда");
        EXPECT_EQ(card->ComboBox1->currentText(), "") << "nothing chosen";
        EXPECT_EQ(card->ComboBox2->currentText(), "Лей");
        card->ComboBox1->setEditText("Реклама"); // an item not in the list
        // Typed key by key as "1250.5"; it is stored as 1250.50 and shown as "1250,5", with a
        // comma, when the card reopens.
        QTest::keyClicks(card->Edit1, "1250.5");
        card->ComboBox2->setCurrentText("Dollar");
        card->Edit2->setText("листовки");
        card->SpeedButton1->click();
    });
    list->SpeedButton1->click();
    ASSERT_EQ(adding.results(), std::vector<int>{QDialog::Accepted});
    // The date comes out as 2025-03-15, taken from the fixed clock because the picker was left
    // untouched.
    EXPECT_EQ(Texts("select ZDATE || '|' || STATTJA || '|' || ZSUMA || '|' || ODOPLATI || '|' || "
                    "PRIMECHANIE from RASHODI"),
              QStringList{"2025-03-15|Реклама|1250.50|Dollar|листовки"});
    EXPECT_EQ(CurrentItem(), "Реклама");

    ModalDriver changing([&](QWidget*) {
        EXPECT_EQ(card->windowTitle(), "Изменить статью расходов");
        EXPECT_EQ(card->ComboBox1->currentText(), "Реклама");
        EXPECT_EQ(card->Edit1->text(), "1250,5");
        EXPECT_EQ(card->ComboBox2->currentText(), "Dollar");
        EXPECT_EQ(card->Edit2->text(), "листовки");
        card->DateTimePicker1->setDate(QDate(2025, 3, 2));
        card->Edit1->setText("99");
        card->SpeedButton1->click();
    });
    // The double click opens the change card on the current row, where the list stood after
    // saving.
    emit list->DBGrid1->doubleClicked(list->DBGrid1->currentIndex());
    ASSERT_EQ(changing.results(), std::vector<int>{QDialog::Accepted});
    // A single row remains, so the change rewrote the row and did not add one.
    EXPECT_EQ(Texts("select ZDATE || '|' || ZSUMA from RASHODI"), QStringList{"2025-03-02|99.00"});
}

// The card writes without any check: an empty sum is stored as 0.
TEST_F(ExpensesTest, AnEmptySumIsStoredAsNought) {
    list->show();
    ModalDriver driver([&](QWidget*) {
        card->ComboBox1->setEditText("Прочее");
        card->SpeedButton1->click();
    });
    list->SpeedButton1->click();
    // No sum was typed, yet a row with ZSUMA 0 is stored.
    EXPECT_EQ(Texts("select ZSUMA from RASHODI"), QStringList{"0"});
}

// An item longer than its column, a sum past what the column holds: the refusal under the
// card's caption, the card open, nothing stored.
TEST_F(ExpensesTest, AFailedSaveShowsTheRefusalAndKeepsTheCard) {
    struct Case {
        const char* label;
        QString item;
        QString sum;
    };
    const Case cases[] = {
        {"item too long", QString(400, QChar(u'Ж')), "10"},
        {"sum too large", "Аренда", "99999999999999999999"},
    };
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModalDriver driver([&](QWidget*) {
            card->ComboBox1->setEditText(c.item);
            card->Edit1->setText(c.sum);
            MessageRecorder messages;
            messages.expectError("Ошибка добавления статьи");
            card->SpeedButton1->click();
            messages.verify();
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_FALSE(messages.messages()[0].text.isEmpty());
            EXPECT_TRUE(card->isVisible());
            // After the refusal the card still shows the sum exactly as typed.
            EXPECT_EQ(card->Edit1->text(), c.sum);
            card->reject();
        });
        list->SpeedButton1->click();
        // Checked after each case, so a row left by the first case would fail the second as well.
        EXPECT_TRUE(Texts("select ID from RASHODI").isEmpty());
    }
}

TEST_F(ExpensesTest, DeletingAsksAndNeedsAChosenExpense) {
    Store(QDate(2025, 3, 1), "Аренда", "100");
    Store(QDate(2025, 3, 2), "Зарплата", "200");
    list->show();
    SelectItem("Зарплата");
    {
        MessageRecorder messages;
        // The question holds the item in lower case, "зарплата".
        messages.answer("Удаление", "Удалить зарплата?", false, MessageRecorder::Default::No);
        list->SpeedButton3->click();
    }
    EXPECT_EQ(Texts("select STATTJA from RASHODI order by ID").size(), 2);
    {
        MessageRecorder messages;
        messages.answer("Удаление", "Удалить зарплата?", true);
        list->SpeedButton3->click();
    }
    EXPECT_EQ(Texts("select STATTJA from RASHODI"), QStringList{"Аренда"});
    EXPECT_EQ(ShownItems(), QStringList{"Аренда"});

    // April 2025 has no rows, so delete, change and the item sum each report "Выберите статью из
    // списка!" and no card opens.
    ChooseMonth(4, 2025); // nothing in April
    ModalDriver driver;
    MessageRecorder messages;
    for (QToolButton* command : {list->SpeedButton3, list->SpeedButton2, list->SpeedButton5}) {
        messages.expectError("Ошибка", "Выберите статью из списка!");
        command->click();
    }
    EXPECT_EQ(driver.count(), 0u);
}

// The search reads the date, the item and the note, in any letter case. "ноябр" matches a note,
// "зарп" an item, "2024-11" and "03-02" the stored date text, and "Ав" only the note "аванс".
TEST_F(ExpensesTest, SearchReadsDatesItemsAndNotes) {
    Store(QDate(2024, 11, 5), "Аренда", "100", "Лей", "за ноябрь");
    Store(QDate(2025, 3, 2), "Зарплата", "200", "Лей", "аванс");
    list->show();
    // A Cyrillic text cannot be in a date, which the database compares as ASCII text.
    const std::pair<QString, QStringList> cases[] = {{"ноябр", {"Аренда"}},
                                                     {"зарп", {"Зарплата"}},
                                                     {"2024-11", {"Аренда"}},
                                                     {"03-02", {"Зарплата"}},
                                                     {"Ав", {"Зарплата"}}};
    for (const auto& [text, items] : cases) {
        SCOPED_TRACE(text.toStdString());
        list->Edit1->setText(text);
        // Enter in the field runs the search; SpeedButton8 does the same below.
        QTest::keyClick(list->Edit1, Qt::Key_Return);
        EXPECT_EQ(ShownItems(), items);
    }
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Ничего не найдено");
        list->Edit1->setText("бензин");
        list->SpeedButton8->click();
    }
    for (const QString& text : {QString("Поиск..."), QString()}) {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        list->Edit1->setText(text);
        list->SpeedButton8->click();
    }
}

// The grid's context menu runs the same commands as the buttons.
TEST_F(ExpensesTest, TheContextMenuRunsTheCommands) {
    Store(QDate(2025, 3, 1), "Аренда", "100", "Dollar");
    list->show();
    QStringList captions;
    for (QAction* action : list->PopupMenu1->actions())
        captions << action->text();
    EXPECT_EQ(captions,
              (QStringList{"Новая статья", "Изменить статью", "Удалить статью", "Сумма расходов",
                           "Сумма по статье", "Экспорт в Ms Excel", "Калькулятор"}));
    MessageRecorder messages;
    messages.expectInfo("Информация", "Общая сумма расходов: 1750 Лей");
    messages.expectInfo("Информация", "Общая сумма расходов: 1750 Лей");
    // Indexes 3 and 4 are "Сумма расходов" and "Сумма по статье"; with the single row of 100
    // dollars both give 100 × 17,5 = 1750 Лей.
    list->PopupMenu1->actions()[3]->trigger();
    list->PopupMenu1->actions()[4]->trigger();
    messages.verify();
    ModalDriver driver([&](QWidget* shown) {
        EXPECT_EQ(shown, card.get());
        EXPECT_EQ(card->windowTitle(), "Изменить статью расходов");
        card->reject();
    });
    // Index 1 is "Изменить статью", which opens the card in change mode on the only row.
    list->PopupMenu1->actions()[1]->trigger();
    EXPECT_EQ(driver.count(), 1u);
}

TEST_F(ExpensesTest, TheCalculatorStartsOrIsReportedMissing) {
    list->show();
    PlatformRecorder platform;
    list->SpeedButton7->click();
    EXPECT_EQ(platform.calculatorCount(), 1);
    // With the recorder reporting failure, the second press must show the error instead.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    list->SpeedButton7->click();
}

// Only the two March rows are exported, since the April row is outside the shown month. Rows 1 and
// 2 hold the title and the column headers, so the data fills rows 3 and 4 and maxRow is 4.
TEST_F(ExpensesTest, TheExportWritesTheShownExpenses) {
    Store(QDate(2025, 3, 1), "Аренда", "1250,5", "Лей", "март");
    Store(QDate(2025, 3, 2), "0123", "20", "Euro");
    Store(QDate(2025, 4, 1), "Зарплата", "300");
    SetSheetExportFolder(dir.filePath("Документы"));
    PlatformRecorder platform;
    list->show();
    list->SpeedButton6->click();
    // The folder is reset right after the export, so later tests do not write into this test's
    // directory.
    SetSheetExportFolder(QString());
    ASSERT_EQ(platform.openedDocuments().size(), 1);

    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments().front());
    EXPECT_EQ(sheet.sheets(), QStringList{"Список расходов"});
    EXPECT_EQ(sheet.cell("B1").value.toString(), "Список расходов на Март 2025г.");
    const QStringList titles = {"Дата", "Статья расходов", "Сумма", "Ед.оплаты", "Примечание"};
    const int widths[] = {12, 50, 12, 12, 40};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(sheet.cell(ColumnLetter(c) + "2").value.toString(), titles[c]);
        EXPECT_NEAR(sheet.width(ColumnLetter(c)), widths[c], 1);
    }
    EXPECT_EQ(sheet.maxRow(), 4);
    QStringList items;
    for (const QString row : {"3", "4"})
        items << sheet.cell("B" + row).value.toString();
    items.sort();
    EXPECT_EQ(items, (QStringList{"0123", "Аренда"}));
    // The order of the two rows is not fixed, so the rent row is found by its item, and the other
    // row is 7 minus it.
    const int rent = sheet.cell("B3").value.toString() == "Аренда" ? 3 : 4;
    const QString r = QString::number(rent);
    EXPECT_EQ(sheet.cell("A" + r).value.toString(), "01.03.2025");
    // The date is written as a text cell "s" and the sum as a number cell "n".
    EXPECT_EQ(sheet.cell("A" + r).type, "s");
    EXPECT_EQ(sheet.cell("C" + r).type, "n");
    EXPECT_DOUBLE_EQ(sheet.cell("C" + r).value.toDouble(), 1250.5);
    EXPECT_EQ(sheet.cell("D" + r).value.toString(), "Лей");
    EXPECT_EQ(sheet.cell("E" + r).value.toString(), "март");
    // "0123" must keep its leading zero, so it is written as text.
    EXPECT_EQ(sheet.cell("B" + QString::number(7 - rent)).type, "s") << "a code stays text";
}

} // namespace
