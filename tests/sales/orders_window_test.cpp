/*
 * Works the orders list TForm12 and the order card TForm26 through Clerk's keys and clicks against
 * a seeded database. SetUp sets the rates, inserts the two goods rows shown above, a client and a
 * brand, and registers both windows under 12 and 26. Store writes orders straight through
 * SaveOrder with fixed quantities, prices and prepayment. Open shows the list modally and hands
 * every modal window to work, onCard or onOther, so a test sets onCard before Open whenever the
 * list will open the card. Shown, Current, ChooseMonth, Search and RowOf read and steer the list
 * from inside work.
 */
#include "clerk.h"
#include "core/base/clock.h"
#include "core/db/query_model.h"
#include "core/shop/orders_print.h"
#include "directories_fixture.h"
#include "platform_recorder.h"
#include "sales/order_card_window.h"
#include "sales/order_store.h"
#include "sales/orders_window.h"
#include "spreadsheet/sheet_export.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>

// The orders list and the order card, worked by the clerk's hands on a real database, on 15 March
// 2024 (a leap year), rates 17,5 for the dollar and 19 for the euro.
//
// clang-format off
//  MAINLIST ID ZCODE ZNAME           ZBRAND ZAUTO ZANALOGI ZCOUNT ZZAKCENA ZPRODCENA ZODOPLATI ZPOSTAVKA
//           1  OC90  Фильтр масляный Knecht A1    W712,    5      80       120       Лей       Автодеталь
//           2  W712  Фильтр масляный Mann   A2    OC90,    3      8        10        $         Запчасть
// clang-format on

namespace {

// Trailing members carry defaults, so a test lists only as far as the last field it changes, for
// example sum and currency.
struct StoredOrder {
    const char* code;
    const char* name;
    const char* customer;
    QDate date;
    const char* sum = "100";
    const char* currency = "Лей";
    const char* phone = "";
    const char* supplier = "Автодеталь";
};

class OrdersWindowTest : public DirectoryDbTest {
protected:
    void SetUp() override {
        DirectoryDbTest::SetUp();
        // Stores the rates that the total later applies: 10 $ counts as 10 × 17,5 = 175 Лей and 1
        // Euro as 19.
        db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
        // Goods rows looked up by the card: typing w712 fills the card from the second row.
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZAUTO, ZANALOGI, ZCOUNT, "
                   "ZZAKCENA, ZPRODCENA, ZODOPLATI, ZPOSTAVKA, ZSKLAD) values (1, 'OC90', "
                   "'Фильтр масляный', 'Knecht', 'A1', 'W712,', 5, 80, 120, 'Лей', 'Автодеталь', "
                   "'Главный склад')");
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZAUTO, ZANALOGI, ZCOUNT, "
                   "ZZAKCENA, ZPRODCENA, ZODOPLATI, ZPOSTAVKA, ZSKLAD) values (2, 'W712', "
                   "'Фильтр масляный', 'Mann', 'A2', 'OC90,', 3, 8, 10, '$', 'Запчасть', "
                   "'Главный склад')");
        db.execute("insert into CLIENTS (ID, CLIENT) values (1, 'Иванов')");
        db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Knecht')");
        // Both windows are registered, so the list's commands can show the card, which Open
        // recognises by its pointer.
        list = std::make_unique<TForm12>();
        card = std::make_unique<TForm26>();
        Forms::Add(12, list.get());
        Forms::Add(26, card.get());
    }
    void TearDown() override {
        list.reset();
        card.reset();
        DirectoryDbTest::TearDown();
    }

    // Bypasses the card: every stored order gets quantity 2, stock 5, purchase price 40, price 50
    // and prepayment 10, which the later tests expect back.
    void Store(const StoredOrder& o) {
        OrderValues v;
        v[OrderCode] = o.code;
        v[OrderSupplier] = o.supplier;
        v[OrderBrand] = "Knecht";
        v[OrderName] = o.name;
        v[OrderShelf] = "A1";
        v[OrderAnalogues] = "W712,";
        v[OrderStock] = Decimal(5);
        v[OrderQuantity] = Decimal(2);
        v[OrderPurchasePrice] = Decimal(40);
        v[OrderPrice] = Decimal(50);
        v[OrderSum] = *Decimal::parse(o.sum);
        v[OrderCurrency] = o.currency;
        v[OrderDate] = o.date;
        v[OrderCustomer] = o.customer;
        v[OrderPhone] = o.phone;
        v[OrderPrepayment] = Decimal(10);
        // A week after the order date: 1 March 2024 gives 08.03.2024, as the export and the card's
        // DateTimePicker2 show.
        v[OrderReorderDate] = o.date.addDays(7);
        // std::nullopt is passed as the second argument, so each call adds a row and never changes
        // an existing one.
        SaveOrder(db, std::nullopt, v);
    }

    // Opens the list as the main window does and hands it to `work`; the card, when the list
    // opens it, goes to `onCard`, and any other window to `onOther`.
    void Open(const std::function<void()>& work) {
        // work runs inside the list's modal loop, so a failed ASSERT in it returns only from that
        // callback, not from the test.
        ModalDriver driver([&](QWidget* shown) {
            if (shown == list.get())
                work();
            else if (shown == card.get() && onCard)
                onCard(*card);
            else if (onOther)
                onOther(shown);
        });
        ShowModal(list.get());
        // At least the list itself must have been shown; the card and any message windows add to
        // the count.
        ASSERT_GE(driver.count(), 1u);
    }

    // One column of the rows shown, fetching them all.
    QStringList Shown(const char* column = "ZCODE") {
        QueryModel& model = *list->IBQuery9;
        model.fetchAll();
        QStringList values;
        for (int row = 0; row < model.fetchedRows(); ++row)
            values << model.rowAt(row)[column].toText();
        return values;
    }
    QString Current(const char* column = "ZCODE") {
        // An empty QString when no row is current, which compares unequal to any code.
        const std::optional<Row> row = list->CurrentRow();
        return row ? (*row)[column].toText() : QString();
    }
    // The year is retyped first and the month chosen last, so the query run by the month choice
    // already sees the new year.
    void ChooseMonth(const QString& month, int year) {
        Clerk::Retype(list->UpDown1, QString::number(year));
        Clerk::ChooseFromList(list->ComboBox1, month);
    }
    void Search(const QString& text) {
        Clerk::Retype(list->Edit1, text);
        // Return submits the text typed in Edit1.
        Clerk::Key(Qt::Key_Return);
    }
    // Gives -1 when the code is not shown, which ClickCell would then receive as a row.
    int RowOf(const QString& code) { return int(Shown().indexOf(code)); }

    // 15 March 2024 makes the list open on March 2024 and the new card date its orders 15.03.2024.
    ClockOverride clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    std::unique_ptr<TForm12> list;
    std::unique_ptr<TForm26> card;
    // Left empty unless a test sets it, in which case Open ignores the card or other windows.
    std::function<void(TForm26&)> onCard;
    std::function<void(QWidget*)> onOther;
};

TEST_F(OrdersWindowTest, OpensOnTheCurrentMonthWithTheColumnsOfAnOrder) {
    Store({"OC90", "Фильтр масляный", "Иванов", QDate(2024, 3, 1)});
    // The 29 February order lies outside March, so only OC90 should show at opening.
    Store({"SP77", "Свеча", "Петров", QDate(2024, 2, 29)});
    MessageRecorder messages;
    Open([&] {
        // Checks the model's signals and indexes for consistency for as long as work runs.
        QAbstractItemModelTester tester(list->IBQuery9);
        EXPECT_EQ(list->windowTitle(), "Заказы");
        EXPECT_EQ(list->ComboBox1->currentText(), "Март");
        EXPECT_EQ(list->UpDown1->value(), 2024);
        EXPECT_EQ(list->UpDown1->minimum(), 2010);
        EXPECT_EQ(list->UpDown1->maximum(), 2099);
        EXPECT_EQ(list->UpDown1->toolTip(), "Выберите год");
        EXPECT_EQ(list->Edit1->text(), "Поиск...");
        EXPECT_EQ(Clerk::Focus(), list->Edit1);
        EXPECT_EQ(Shown(), QStringList{"OC90"});

        const QStringList titles = {"Артикул",        "Поставщик", "Производитель", "Наименование",
                                    "Полка",          "Доп.инфо",  "Наличие",       "Заказ",
                                    "Зак.цена",       "Прод.цена", "Сумма",         "Валюта",
                                    "Дата заказа",    "Заказчик",  "Телефон",       "Предоплата",
                                    "Дата перезаказа"};
        // Only the visible columns are collected, in model order, to compare against titles.
        QStringList shownTitles;
        for (int c = 0; c < list->IBQuery9->columnCount(); ++c)
            if (!list->DBGrid1->isColumnHidden(c))
                shownTitles << list->IBQuery9->headerData(c, Qt::Horizontal).toString();
        // The purchase price shows only while "Зак.цена" is ticked.
        QStringList withoutPurchase = titles;
        withoutPurchase.removeAll("Зак.цена");
        EXPECT_EQ(shownTitles, withoutPurchase);
        EXPECT_EQ(list->CheckBox1->toolTip(), "Показывать зак.цены");
        // Each click toggles the ZAKCENA column: ticked shows it, unticked hides it again.
        Clerk::Click(list->CheckBox1);
        EXPECT_FALSE(list->DBGrid1->isColumnHidden(list->IBQuery9->columnIndex("ZAKCENA")));
        Clerk::Click(list->CheckBox1);
        EXPECT_TRUE(list->DBGrid1->isColumnHidden(list->IBQuery9->columnIndex("ZAKCENA")));
    });
}

// The month runs from its first to its last day, February to the 29th in a leap year; a month
// chosen, a year typed and a step of the year's up-down each run the month query.
TEST_F(OrdersWindowTest, TheMonthRunsFromItsFirstToItsLastDay) {
    // One order on each side of every month border, with 29 February for the leap year and 28
    // February 2023 for a common one.
    for (const auto& [day, code] :
         std::vector<std::pair<QDate, const char*>>{{QDate(2024, 1, 31), "J31"},
                                                    {QDate(2024, 2, 1), "F01"},
                                                    {QDate(2024, 2, 29), "F29"},
                                                    {QDate(2024, 3, 1), "M01"},
                                                    {QDate(2023, 2, 28), "F28"},
                                                    {QDate(2023, 3, 1), "M23"},
                                                    {QDate(2025, 12, 31), "D31"}})
        Store({code, "Деталь", "Иванов", day});
    struct Case {
        const char* month;
        int year;
        QStringList codes;
    };
    const Case cases[] = {
        {"Февраль", 2024, {"F01", "F29"}}, {"Февраль", 2023, {"F28"}}, {"Март", 2023, {"M23"}},
        {"Январь", 2024, {"J31"}},         {"Декабрь", 2025, {"D31"}}, {"Июнь", 2024, {}},
    };
    MessageRecorder messages;
    Open([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.month) + " " + std::to_string(c.year));
            ChooseMonth(c.month, c.year);
            QStringList shown = Shown();
            shown.sort();
            EXPECT_EQ(shown, c.codes);
        }
        ChooseMonth("Март", 2023);
        // Asks the style for the up arrow's rectangle, so the click lands on the arrow whatever
        // its geometry.
        QStyleOptionSpinBox option;
        option.initFrom(list->UpDown1);
        option.subControls = QStyle::SC_SpinBoxUp;
        const QRect up = list->UpDown1->style()->subControlRect(
            QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, list->UpDown1);
        Clerk::Click(list->UpDown1->mapToGlobal(up.center())); // 2024, March still chosen
        EXPECT_EQ(list->UpDown1->value(), 2024);
        // March stays chosen while the year steps from 2023 to 2024, so the query now returns M01,
        // not M23.
        EXPECT_EQ(Shown(), QStringList{"M01"});
    });
}

// The search reads supplier, name, code, brand and customer as typed (quotes in a name too), but
// not the phone; "Поиск..." is refused like an empty search.
TEST_F(OrdersWindowTest, SearchFindsByItsFiveColumnsAndNotByThePhone) {
    // The customer contains quotes and the order has a phone, for the quote and the phone cases
    // below.
    Store({"OC90", "Фильтр масляный", "ООО \"Ромашка\"", QDate(2023, 5, 1), "100", "Лей",
           "555-1234"});
    Store({"SP77", "Свеча", "Петров", QDate(2024, 3, 2), "100", "Лей", "", "Запчасть"});
    MessageRecorder messages;
    Open([&] {
        // Case is ignored: "c9" finds OC90, "запч" the supplier Запчасть, and "KNE" the brand
        // Knecht in both orders.
        const std::pair<QString, QStringList> cases[] = {
            {"\"Ромашка\"", {"OC90"}}, {"запч", {"SP77"}},        {"свеч", {"SP77"}},
            {"c9", {"OC90"}},          {"KNE", {"OC90", "SP77"}},
        };
        for (const auto& [text, codes] : cases) {
            SCOPED_TRACE(text.toStdString());
            Search(text);
            QStringList shown = Shown();
            shown.sort();
            EXPECT_EQ(shown, codes);
        }
        messages.expectInfo("Информация", "Ничего не найдено");
        // The phone is not searched, so its exact text finds nothing and the list is left empty.
        Search("555-1234");
        messages.verify();
        EXPECT_TRUE(Shown().isEmpty());
        // The placeholder text is refused just like an empty field, and focus goes back to Edit1
        // for retyping.
        for (const QString& text : {QString("Поиск..."), QString()}) {
            SCOPED_TRACE(text.toStdString());
            messages.expectError("Ошибка", "Укажите данные для поиска!");
            Search(text);
            messages.verify();
            EXPECT_EQ(Clerk::Focus(), list->Edit1);
        }
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        // SpeedButton8 is refused in the same way with the field as the last search left it.
        Clerk::Click(list->SpeedButton8);
    });
}

// Each order counts in Лей at the stored rates: added as they stand, 100 Лей and 10 $ would make
// "110 Лей".
TEST_F(OrdersWindowTest, TheTotalCountsEveryCurrencyAtTheStoredRates) {
    Store({"A1", "Деталь", "Иванов", QDate(2024, 3, 1), "100", "Лей"});
    Store({"A2", "Деталь", "Иванов", QDate(2024, 3, 2), "10", "$"});
    // "Dollar" counts like "$" and "Euro" at 19: 2,5 × 17,5 = 43,75.
    Store({"A3", "Деталь", "Иванов", QDate(2024, 3, 3), "2,5", "Dollar"});
    Store({"A4", "Деталь", "Иванов", QDate(2024, 3, 4), "1", "Euro"});
    MessageRecorder messages;
    Open([&] {
        // 100 + 175 + 43,75 + 19
        messages.expectInfo("Информация", "Общая сумма заказов: 337,75 Лей");
        // The button and the grid's "Сумма" item report the same total; April has no orders, so it
        // reads 0 Лей.
        Clerk::Click(list->SpeedButton7);
        messages.verify();
        ChooseMonth("Апрель", 2024);
        messages.expectInfo("Информация", "Общая сумма заказов: 0 Лей");
        Clerk::ContextMenu(list->DBGrid1, {"Сумма"});
    });
}

TEST_F(OrdersWindowTest, TheExportWritesTheShownOrders) {
    // Code 0123 must stay text with its leading zero, while the sum 1250,5 becomes the number
    // 1250.5.
    Store({"0123", "Фильтр масляный", "Иванов", QDate(2024, 3, 1), "1250,5", "Лей", "555"});
    // April order, outside the March shown, so each sheet has one data row.
    Store({"SP77", "Свеча", "Петров", QDate(2024, 4, 1)});
    SetSheetExportFolder(dir.filePath("Документы"));
    PlatformRecorder platform;
    MessageRecorder messages;
    Open([&] {
        // Exports once with the purchase price hidden, then ticks CheckBox1 and exports again,
        // giving two files in that order.
        Clerk::Click(list->SpeedButton5);
        Clerk::Click(list->CheckBox1);
        Clerk::ContextMenu(list->DBGrid1, {"Экспорт в Ms Excel"});
    });
    // Resets the folder so later tests do not write into this test's directory.
    SetSheetExportFolder(QString());
    ASSERT_EQ(platform.openedDocuments().size(), 2);

    const QStringList titles = {
        "Код товара",  "Поставщик", "Производитель", "Наименование", "Автомобиль",      "Аналоги",
        "Наличие",     "Заказ",     "Зак.цена",      "Прод.цена",    "Сумма",           "Ед.оплаты",
        "Дата заказа", "Заказчик",  "Телефон",       "Предоплата",   "Дата повт.заказа"};
    // Column widths in sheet units, checked within 1.
    const int widths[] = {25, 30, 30, 35, 35, 55, 10, 10, 10, 10, 10, 10, 13, 25, 25, 12, 16};
    const QStringList values = {
        "0123", "Автодеталь", "Knecht",    "Фильтр масляный", "A1",  "W712,",      "5",
        "2",    "0",          "50",        "1250.5",          "Лей", "01.03.2024", "Иванов",
        "555",  "10",         "08.03.2024"};
    // Column indexes written as numbers: Наличие, Заказ, Зак.цена, Прод.цена, Сумма and
    // Предоплата; all others are strings.
    const QSet<int> numbers = {6, 7, 8, 9, 10, 15};
    for (int file = 0; file < 2; ++file) {
        SCOPED_TRACE(file == 0 ? "purchase prices hidden" : "purchase prices shown");
        const XlsxSheet sheet = ReadXlsx(platform.openedDocuments()[file]);
        EXPECT_EQ(sheet.sheets(), QStringList{"Заказы"});
        EXPECT_EQ(sheet.cell("B1").value.toString(), "Заказы за Март 2024г.");
        // Row 1 holds the title in B1, row 2 the headers and row 3 the one March order.
        EXPECT_EQ(sheet.maxRow(), 3);
        for (int c = 0; c < 17; ++c) {
            SCOPED_TRACE(titles[c].toStdString());
            EXPECT_EQ(sheet.cell(ColumnLetter(c) + "2").value.toString(), titles[c]);
            EXPECT_NEAR(sheet.width(ColumnLetter(c)), widths[c], 1);
            const XlsxCell& cell = sheet.cell(ColumnLetter(c) + "3");
            EXPECT_EQ(cell.type, numbers.contains(c) ? "n" : "s");
            // Column 8 is the purchase price: 0 in the first file, where it was hidden, and the
            // stored 40 in the second.
            const QString expected = c == 8 && file == 1 ? QString("40") : values[c];
            if (numbers.contains(c))
                EXPECT_DOUBLE_EQ(cell.value.toDouble(), expected.toDouble());
            else
                EXPECT_EQ(cell.value.toString(), expected);
        }
    }
}

TEST_F(OrdersWindowTest, DeletingAsksAndNeedsAChosenOrder) {
    // The name is stored capitalised, but the prompt below writes it in lower case.
    Store({"OC90", "Фильтр Масляный", "Иванов", QDate(2024, 3, 1)});
    Store({"SP77", "Свеча", "Петров", QDate(2024, 3, 2)});
    MessageRecorder messages;
    Open([&] {
        Clerk::ClickCell(list->DBGrid1, RowOf("OC90"), 1);
        // Refusing, with No as the default button, leaves both orders in place.
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", false,
                        MessageRecorder::Default::No);
        Clerk::Click(list->SpeedButton3);
        messages.verify();
        EXPECT_EQ(Shown().size(), 2);
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", true);
        // The grid's "Заказ" → "Удалить" asks the same question, and yes removes OC90.
        Clerk::ContextMenu(list->DBGrid1, {"Заказ", "Удалить"});
        messages.verify();
        EXPECT_EQ(Shown(), QStringList{"SP77"});

        ChooseMonth("Апрель", 2024); // no orders
        // Both the delete button and SpeedButton2 need a chosen order; with none shown, each
        // reports the error.
        for (QToolButton* command : {list->SpeedButton3, list->SpeedButton2}) {
            messages.expectError("Ошибка", "Выберите заказ из списка!");
            Clerk::Click(command);
            messages.verify();
        }
    });
    // Only SP77 remains in the table once the list has closed.
    EXPECT_EQ(Query(db, "select ZCODE from ZAKAZ").fetchAll().size(), 1u);
}

TEST_F(OrdersWindowTest, CopyPutsTheCodeOrTheAnaloguesOnTheClipboard) {
    Store({"OC90", "Фильтр масляный", "Иванов", QDate(2024, 3, 1)});
    MessageRecorder messages;
    Open([&] {
        // Clears the clipboard first, so stale text cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        Clerk::ClickCell(list->DBGrid1, 0, 1);
        Clerk::ContextMenu(list->DBGrid1, {"Копировать", "Код товара"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "OC90");
        Clerk::ContextMenu(list->DBGrid1, {"Копировать", "Аналоги"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "W712,");
    });
}

TEST_F(OrdersWindowTest, TheCalculatorStartsOrIsReportedMissing) {
    PlatformRecorder platform;
    MessageRecorder messages;
    Open([&] {
        Clerk::Click(list->SpeedButton4);
        EXPECT_EQ(platform.calculatorCount(), 1);
        // Setting calculatorResult to false makes the next start fail, which the list must report.
        platform.calculatorResult = false;
        messages.expectError("Ошибка", "Калькулятор не найден!");
        Clerk::Click(list->SpeedButton4);
    });
}

// A new order by its code: the card fills from the goods row, the clerk types the quantity and
// saves; the list shows the new order current.
TEST_F(OrdersWindowTest, TheCardFindsTheGoodsByCodeAndSavesANewOrder) {
    MessageRecorder messages;
    onCard = [&](TForm26& c) {
        EXPECT_EQ(c.windowTitle(), "Новый заказ");
        EXPECT_EQ(Clerk::Focus(), c.Edit1);
        EXPECT_EQ(c.Edit1->toolTip(), "Введите код и нажмите Enter");
        EXPECT_EQ(c.SpeedButton1->toolTip(), "Поиск по коду товара");
        EXPECT_EQ(c.UpDown1->toolTip(), "Добавить/Уменьшить");
        EXPECT_EQ(c.UpDown1->maximum(), 9999);
        // A new card starts at quantity 1 and prepayment 0.
        EXPECT_EQ(c.Edit4->text(), "1");
        EXPECT_EQ(c.Edit9->text(), "0");
        EXPECT_EQ(c.ComboBox5->currentText(), "Клиент");
        EXPECT_EQ(c.ComboBox5->count(), 1);
        EXPECT_EQ(c.ComboBox2->currentText(), "") << "nothing chosen";
        EXPECT_EQ(c.DateTimePicker1->date(), QDate(2024, 3, 15));

        // Return with an empty code only warns; nothing is looked up.
        messages.expectWarning("Внимание", "Укажите код товара!");
        Clerk::Key(Qt::Key_Return);
        messages.verify();
        messages.expectError("Ошибка", "Товар не найден");
        Clerk::Type("XX1");
        Clerk::Click(c.SpeedButton1);
        messages.verify();
        EXPECT_EQ(Clerk::Focus(), c.Edit1);

        // The lookup ignores case, so w712 finds the W712 goods row, but the code is saved as
        // typed (see below).
        Clerk::Retype(c.Edit1, "w712");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(c.ComboBox1->currentText(), "Фильтр масляный");
        EXPECT_EQ(c.ComboBox2->currentText(), "Mann");
        EXPECT_EQ(c.ComboBox3->currentText(), "A2");
        EXPECT_EQ(c.Edit2->text(), "OC90,");
        EXPECT_EQ(c.Edit3->text(), "3");
        EXPECT_EQ(c.Edit5->text(), "8");
        EXPECT_EQ(c.Edit6->text(), "10");
        EXPECT_EQ(c.Edit7->text(), "10");
        EXPECT_EQ(c.ComboBox6->currentText(), "Запчасть");
        EXPECT_EQ(c.ComboBox4->currentText(), "$");
        EXPECT_EQ(c.Label1->text(), "$");
        EXPECT_EQ(Clerk::Focus(), c.Edit4);
        // The point typed shows as a comma, the decimal mark the list uses everywhere.
        Clerk::Type("3.5");
        EXPECT_EQ(c.Edit4->text(), "3,5");
        EXPECT_EQ(c.Edit7->text(), "10") << "the card does not recompute the sum";
        Clerk::Retype(c.ComboBox5, "Иванов");
        Clerk::Retype(c.Edit8, "555-01");
        // The message quotes the code as typed, w712.
        messages.expectInfo("Информация", "Фильтр масляный w712 добавлен в заказы");
        Clerk::Click(c.SpeedButton2);
        EXPECT_FALSE(c.isVisible());
    };
    Open([&] {
        Clerk::Click(list->SpeedButton1);
        // After saving, the list makes the new order the current row.
        EXPECT_EQ(Current(), "w712");
    });
    const std::vector<Row> orders = Query(db, "select * from ZAKAZ").fetchAll();
    ASSERT_EQ(orders.size(), 1u);
    QStringList stored;
    // Read in OrderColumnNames order: the stock 3 and the prices come from the goods row, the
    // dates from the clock.
    for (const QString& column : OrderColumnNames())
        stored << orders[0][column].toText();
    EXPECT_EQ(stored, (QStringList{"w712", "Запчасть", "Mann", "Фильтр масляный", "A2", "OC90,",
                                   "3", "3,5", "8", "10", "10", "$", "15.03.2024", "Иванов",
                                   "555-01", "0", "15.03.2024"}));
}

// The card saves without checks: an empty code still makes an order.
TEST_F(OrdersWindowTest, TheCardSavesAnOrderWithoutACode) {
    MessageRecorder messages;
    onCard = [&](TForm26& c) {
        Clerk::Retype(c.ComboBox1, "Масло моторное");
        // Two spaces, because the empty code still sits between the name and the rest of the
        // message.
        messages.expectInfo("Информация", "Масло моторное  добавлен в заказы");
        Clerk::Click(c.SpeedButton2);
    };
    // The grid's "Заказ" → "Новый" opens the same card as SpeedButton1.
    Open([&] { Clerk::ContextMenu(list->DBGrid1, {"Заказ", "Новый"}); });
    EXPECT_EQ(Query(db, "select ZNAMES, ZCODE from ZAKAZ").fetchAll().size(), 1u);
}

// A double click changes the order under it; nothing else is added.
TEST_F(OrdersWindowTest, TheCardChangesTheCurrentOrder) {
    // Euro and a phone, so the card shows stored values that differ from the defaults.
    Store({"OC90", "Фильтр масляный", "Иванов", QDate(2024, 3, 1), "100", "Euro", "555"});
    Store({"SP77", "Свеча", "Петров", QDate(2024, 3, 2)});
    MessageRecorder messages;
    onCard = [&](TForm26& c) {
        EXPECT_EQ(c.windowTitle(), "Изменение заказа");
        EXPECT_EQ(c.Edit1->text(), "OC90");
        EXPECT_EQ(c.ComboBox1->currentText(), "Фильтр масляный");
        EXPECT_EQ(c.Edit4->text(), "2");
        EXPECT_EQ(c.Edit5->text(), "40");
        EXPECT_EQ(c.Edit7->text(), "100");
        EXPECT_EQ(c.Edit9->text(), "10");
        EXPECT_EQ(c.ComboBox4->currentText(), "Euro");
        EXPECT_EQ(c.Label3->text(), "Euro");
        EXPECT_EQ(c.ComboBox5->currentText(), "Иванов");
        EXPECT_EQ(c.Edit8->text(), "555");
        EXPECT_EQ(c.DateTimePicker2->date(), QDate(2024, 3, 8));
        // Ctrl+A selects the quantity, so typing 7 replaces the stored 2 instead of appending to
        // it.
        Clerk::Click(c.Edit4);
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Type("7");
        // The up-down steps from the count typed.
        Clerk::Click(
            c.UpDown1->mapToGlobal(QPoint(c.UpDown1->width() / 2, c.UpDown1->height() / 4)));
        // The upper quarter of the up-down is its up arrow, so 7 steps to 8.
        EXPECT_EQ(c.Edit4->text(), "8");
        messages.expectInfo("Информация", "Изменение сохранены");
        Clerk::Click(c.SpeedButton2);
    };
    Open([&] {
        Clerk::DoubleClickCell(list->DBGrid1, RowOf("OC90"), 1);
        EXPECT_EQ(Current(), "OC90");
        EXPECT_EQ(Current("ZAMCOUNT"), "8");
    });
    // Still two rows: the change updated OC90 in place.
    EXPECT_EQ(Query(db, "select ZAMCOUNT from ZAKAZ order by ZCODE").fetchAll().size(), 2u);
}

// A write the database refuses keeps the card open with what was typed, shows the database's
// message under the card's caption, and stores nothing.
TEST_F(OrdersWindowTest, ARefusedSaveKeepsTheCard) {
    Store({"OC90", "Фильтр масляный", "Иванов", QDate(2024, 3, 1)});
    MessageRecorder messages;
    // A 19-digit sum makes the database refuse the write.
    const QString huge(19, QChar('9'));
    onCard = [&](TForm26& c) {
        Clerk::Retype(c.Edit7, huge);
        // The caption depends on the card's mode: a new order or a change to one.
        messages.expectError(c.windowTitle() == "Новый заказ" ? "Ошибка сохранения нового заказа"
                                                              : "Ошибка изменения заказа");
        Clerk::Click(c.SpeedButton2);
        messages.verify();
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(c.Edit7->text(), huge);
        // Escape closes the card without saving, ending that round of the test.
        Clerk::Key(Qt::Key_Escape);
    };
    // The card opens twice: once new from SpeedButton1, and once for row 0 through SpeedButton2.
    Open([&] {
        Clerk::Click(list->SpeedButton1);
        Clerk::ClickCell(list->DBGrid1, 0, 1);
        Clerk::Click(list->SpeedButton2);
    });
    EXPECT_EQ(Query(db, "select SUMA from ZAKAZ").fetchAll().size(), 1u);
    // The stored order keeps its sum of 100 after both refused writes.
    EXPECT_EQ(Query(db, "select SUMA from ZAKAZ").first().value()[0].toText(), "100");
}

// The printout gets the orders shown, read anew: name, brand, code, quantity, purchase price,
// sum, currency, supplier.
TEST_F(OrdersWindowTest, PrintingHandsTheShownOrdersToThePrintout) {
    // Records each printout instead of previewing it.
    class Recorder : public OrdersPrinter {
    public:
        void PreviewOrders(const OrdersPrint& orders, QWidget*) override {
            printed.push_back(orders);
        }
        std::vector<OrdersPrint> printed;
    } printout;
    SetOrdersPrinter(&printout);
    Store({"OC90", "Фильтр масляный", "Иванов", QDate(2024, 3, 1), "100", "Euro"});
    MessageRecorder messages;
    Open([&] {
        // Written while the list is already open, so it appears in the printout only because
        // printing reads the orders again.
        Store({"SP77", "Свеча", "Петров", QDate(2024, 3, 2)}); // another workstation's order
        Clerk::Click(list->SpeedButton6);
        ChooseMonth("Апрель", 2024);
        Clerk::Click(list->SpeedButton6);
    });
    SetOrdersPrinter(nullptr);
    ASSERT_EQ(printout.printed.size(), 2u);
    std::vector<QStringList> entries = printout.printed[0].entries;
    // Sorted first, since the test does not fix the order of the entries.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries,
              (std::vector<QStringList>{
                  {"Свеча", "Knecht", "SP77", "2", "40", "100", "Лей", "Автодеталь"},
                  {"Фильтр масляный", "Knecht", "OC90", "2", "40", "100", "Euro", "Автодеталь"}}));
    // April has no orders, so the second printout is still made, but with no entries.
    EXPECT_TRUE(printout.printed[1].entries.empty());
}

} // namespace
