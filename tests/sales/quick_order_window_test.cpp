#include "clerk.h"
#include "core/base/clock.h"
#include "sales/basket_add_window.h"
#include "sales/basket_window.h"
#include "sales/quick_order_window.h"
#include "sales/sale_window.h"
#include "sales/sales_journal_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

// The quick order window "Заказ товара" opened from the main window, the sales journal and the
// basket on the shop of MainWindowTest, and the one merge rule it shares with the sale window.

namespace {

class QuickOrderTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        db.execute("insert into CLIENTS (ID, CLIENT) values (1, 'Иванов')");
        db.execute("insert into FORMIOPLATI (ID, FORMA) values (1, 'Наличными')");
        db.execute("update MAINLIST set ZPOSTAVKA = 'Запчасть' where ZCODE = 'W712'");
        sale = std::make_unique<TForm5>(form.get());
        journal = std::make_unique<TForm10>(form.get());
        basket = std::make_unique<TForm14>(form.get());
        adder = std::make_unique<TForm16>(form.get());
        order = std::make_unique<TForm25>(form.get());
        Forms::Add(5, sale.get());
        Forms::Add(10, journal.get());
        Forms::Add(14, basket.get());
        Forms::Add(16, adder.get());
        Forms::Add(25, order.get());
        ShowStarted();
        form->UpdateCommandStates();
        form->GoodsListCommand();
    }
    void TearDown() override {
        order.reset();
        adder.reset();
        basket.reset();
        journal.reset();
        sale.reset();
        MainWindowTest::TearDown();
    }

    // A right click on the goods row of this ID and "Товар" -> "Заказать"; `drive` works the
    // quick order window.
    void OrderFromGoods(const char* id, const std::function<void(TForm25&)>& drive) {
        const int row = int(Ids().indexOf(id));
        ASSERT_GE(row, 0) << "no goods row " << id;
        Clerk::ClickCell(form->DBGrid1, row, 2);
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, order.get());
            drive(*order);
        });
        Clerk::ContextMenuCell(form->DBGrid1, row, 2, {"Товар", "Заказать"});
        ASSERT_EQ(driver.count(), 1u);
    }
    // The customer typed over "Клиент" and the window saved by its button.
    static void SaveFor(TForm25& w, const QString& customer) {
        Clerk::Retype(w.ComboBox1, customer);
        Clerk::Click(w.SpeedButton1);
    }
    // Each order as its `columns` read, joined by "|".
    QStringList Orders(const QStringList& columns = {"ZCODE", "ZAMOVNIK", "ZAMCOUNT"}) {
        QStringList rows;
        for (const Row& r : Query(db, "select * from ZAKAZ order by ID").fetchAll()) {
            QStringList fields;
            for (const QString& column : columns)
                fields << r[column].toText();
            rows << fields.join('|');
        }
        return rows;
    }

    std::unique_ptr<TForm5> sale;
    std::unique_ptr<TForm10> journal;
    std::unique_ptr<TForm14> basket;
    std::unique_ptr<TForm16> adder;
    std::unique_ptr<TForm25> order;
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))};
};

// From the main window: the goods row in its own currency, the sum following the quantity, and
// every value of the window stored.
TEST_F(QuickOrderTest, OrdersTheMainWindowsCurrentGoodsRow) {
    MessageRecorder messages;
    OrderFromGoods("3", [&](TForm25& w) {
        EXPECT_EQ(w.windowTitle(), "Заказ товара");
        EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(w.Edit1->text(), "Фильтр масляный");
        EXPECT_EQ(w.Edit2->text(), "W712");
        EXPECT_EQ(w.Edit3->text(), "Mann");
        EXPECT_EQ(w.Edit4->text(), "B1");
        EXPECT_EQ(w.Edit5->text(), "OC90,");
        EXPECT_EQ(w.Edit6->text(), "3");
        EXPECT_EQ(w.Edit7->text(), "10");
        EXPECT_EQ(w.Edit8->text(), "10");
        EXPECT_EQ(w.Edit9->text(), "10");
        EXPECT_EQ(w.Label1->text(), "$");
        EXPECT_EQ(w.Edit10->text(), "Запчасть");
        EXPECT_EQ(w.Edit11->text(), "1");
        EXPECT_EQ(w.Edit13->text(), "0");
        EXPECT_EQ(w.ComboBox1->currentText(), "Клиент");
        EXPECT_EQ(w.ComboBox1->toolTip(), "Введите или выберите заказчика");
        EXPECT_EQ(w.Edit12->toolTip(), "Укажите номер телефона");
        EXPECT_EQ(w.UpDown1->toolTip(), "Добавить/Уменьшить");
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 12));
        EXPECT_EQ(w.DateTimePicker2->toolTip(), "Выберите дату заказа");
        // The quantity holds the cursor: the clerk types over it, and the sum follows.
        EXPECT_EQ(Clerk::Focus(), w.Edit11);
        Clerk::Type("3");
        EXPECT_EQ(w.Edit9->text(), "30");
        Clerk::Retype(w.Edit8, "12.5");
        EXPECT_EQ(w.Edit9->text(), "37,5");
        Clerk::Click(
            w.UpDown1->mapToGlobal(QPoint(w.UpDown1->width() / 2, w.UpDown1->height() / 4)));
        EXPECT_EQ(w.Edit11->text(), "4");
        EXPECT_EQ(w.Edit9->text(), "50");
        Clerk::Retype(w.Edit12, "555-01");
        Clerk::Retype(w.Edit13, "20");
        messages.expectInfo("Информация", "Фильтр масляный W712 добавлен в заказы");
        SaveFor(w, "ООО \"Ромашка\"");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Orders(OrderColumnNames()),
              QStringList{"W712|Запчасть|Mann|Фильтр масляный|B1|OC90,|3|4|10|12,5|50|$|"
                          "12.12.2026|ООО \"Ромашка\"|555-01|20|12.12.2026"});
}

// Enter walks quantity, customer, phone and prepayment, and saves from the last.
TEST_F(QuickOrderTest, EnterWalksTheFieldsAndSaves) {
    MessageRecorder messages;
    OrderFromGoods("5", [&](TForm25& w) {
        Clerk::Type("2");
        for (QWidget* next : {static_cast<QWidget*>(w.ComboBox1), static_cast<QWidget*>(w.Edit12),
                              static_cast<QWidget*>(w.Edit13)}) {
            Clerk::Key(Qt::Key_Return);
            EXPECT_TRUE(next == Clerk::Focus() || next->isAncestorOf(Clerk::Focus()))
                << next->metaObject()->className();
        }
        messages.expectInfo("Информация", "Свеча зажигания SP77 добавлен в заказы");
        Clerk::Key(Qt::Key_Return);
    });
    EXPECT_EQ(Orders(), QStringList{"SP77|Клиент|2"});
}

// What the clerk's keys make of a number: a full stop becomes a comma, a second comma and letters
// are refused, and a pasted text is cut at what a number column can hold.
TEST_F(QuickOrderTest, NumbersTakeDigitsAndOneComma) {
    struct Case {
        const char* typed;
        QString shown;
    };
    const Case cases[] = {{"2.5", "2,5"}, {"1,2,3", "1,23"}, {"abc7", "7"}, {"0", "0"}};
    MessageRecorder messages;
    OrderFromGoods("5", [&](TForm25& w) {
        for (QLineEdit* field : {w.Edit7, w.Edit8, w.Edit9, w.Edit11, w.Edit13})
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                Clerk::Retype(field, c.typed);
                EXPECT_EQ(field->text(), c.shown);
            }
        QGuiApplication::clipboard()->setText(QString(10000, QChar('7')));
        Clerk::Click(w.Edit11);
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.Edit11->text(), QString(19, QChar('7')));
        QGuiApplication::clipboard()->setText(QString(10000, QChar(u'Ж')));
        Clerk::Click(w.ComboBox1);
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.ComboBox1->currentText().size(), 300);
    });
}

// Each missing field is named, and its field takes the cursor; nothing is stored.
TEST_F(QuickOrderTest, NameCodeQuantityAndPrepaymentAreRequired) {
    MessageRecorder messages;
    OrderFromGoods("5", [&](TForm25& w) {
        const std::pair<QLineEdit*, const char*> cases[] = {
            {w.Edit1, "Укажите наименование!"},
            {w.Edit2, "Укажите код товара!"},
            {w.Edit11, "Укажите количество!"},
            {w.Edit13, "Укажите предоплату!"},
        };
        for (const auto& [field, refusal] : cases) {
            SCOPED_TRACE(refusal);
            const QString kept = field->text();
            Clerk::Retype(field, QString());
            messages.expectError("Ошибка", QString(refusal));
            Clerk::Click(w.SpeedButton1);
            messages.verify();
            EXPECT_EQ(Clerk::Focus(), field);
            EXPECT_TRUE(w.isVisible());
            Clerk::Type(kept);
        }
        Clerk::Key(Qt::Key_Escape);
    });
    EXPECT_TRUE(Orders().isEmpty());
}

// A write the database refuses (a sum past what its column holds) says so under the step's
// caption; the window stays open with what the clerk typed, and nothing is stored.
TEST_F(QuickOrderTest, ARefusedWriteKeepsTheWindowAndClaimsNoSuccess) {
    MessageRecorder messages;
    OrderFromGoods("5", [&](TForm25& w) {
        Clerk::Retype(w.Edit11, "9999");
        Clerk::Retype(w.Edit8, "99999999999999");
        messages.expectError("Ошибка добавления в заказы");
        SaveFor(w, "Иванов");
        messages.verify();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.ComboBox1->currentText(), "Иванов");
        Clerk::Key(Qt::Key_Escape);
    });
    EXPECT_TRUE(Orders().isEmpty());
    // The same for an order found: it stays as it was.
    db.execute("insert into ZAKAZ (ID, ZCODE, ZBRAND, ZAMOVNIK, ZAMCOUNT, PSUMA) values (1, "
               "'SP77', 'NGK', 'Иванов', 92233720368547758, 0)");
    OrderFromGoods("5", [&](TForm25& w) {
        messages.expectError("Ошибка обновления кол.в заказе");
        SaveFor(w, "Иванов");
        messages.verify();
        EXPECT_TRUE(w.isVisible());
        Clerk::Key(Qt::Key_Escape);
    });
    EXPECT_EQ(Orders({"ZAMCOUNT"}), QStringList{"92233720368547758"});
}

// The sale window's order button and the quick order window merge by the same rule: each adds to
// the order the other made, whatever the letter case of the customer.
TEST_F(QuickOrderTest, TheSaleWindowAndTheQuickOrderAddToEachOthersOrder) {
    MessageRecorder messages;
    const auto orderFromSale = [&](const QString& customer, const QString& quantity) {
        const int row = int(Ids().indexOf("5"));
        Clerk::ClickCell(form->DBGrid1, row, 2);
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, sale.get());
            Clerk::Retype(sale->ComboBox1, customer);
            Clerk::Retype(sale->Edit9, quantity);
            Clerk::Click(sale->SpeedButton5);
            Clerk::Key(Qt::Key_Escape);
        });
        Clerk::Click(form->SpeedButton4);
    };
    const QString merged = "Свеча зажигания SP77 и клиент найден в заказах.\n\rУказанное "
                           "количество добавлено";
    messages.expectInfo("Информация", "Свеча зажигания SP77 добавлен в заказы");
    orderFromSale("Иванов", "2");
    messages.expectInfo("Информация", merged);
    OrderFromGoods("5", [&](TForm25& w) {
        Clerk::Type("3");
        Clerk::Retype(w.Edit13, "15");
        SaveFor(w, "ИВАНОВ");
    });
    EXPECT_EQ(Orders({"ZAMOVNIK", "ZAMCOUNT", "PSUMA", "SUMA"}), QStringList{"ИВАНОВ|5|15|80"});

    messages.expectInfo("Информация", "Свеча зажигания SP77 добавлен в заказы");
    OrderFromGoods("5", [&](TForm25& w) { SaveFor(w, "Петров"); });
    messages.expectInfo("Информация", merged);
    orderFromSale("петров", "4");
    EXPECT_EQ(Orders({"ZAMOVNIK", "ZAMCOUNT", "PSUMA", "SUMA"}),
              (QStringList{"ИВАНОВ|5|15|80", "петров|5|0|40"}));
}

// From the sales journal: the sale's name, code, brand and prices, the shelf, analogues and
// supplier of the item, and its stock in the sale's warehouse ("0" where it has no row).
TEST_F(QuickOrderTest, OrdersTheJournalsCurrentSale) {
    struct Case {
        const char* warehouse;
        QString stock;
    };
    // Both goods rows of the item keep it on one shelf, whichever is found first.
    db.execute("update MAINLIST set ZAUTO = 'A2' where ID = 3");
    MessageRecorder messages;
    for (const Case& c : {Case{"Склад №2", "3"}, Case{"Главный склад", "0"}, Case{"Нет", "0"}}) {
        SCOPED_TRACE(c.warehouse);
        db.execute("delete from SALES");
        Query add(db, "insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                      "ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, SKLAD) values (1, "
                      "'2026-12-12', 'Фильтр Mann', 'w712', 'MANN', 1, 150, 175, 175, 'Лей', "
                      "'Иванов', 'Наличными', :warehouse)");
        add.setParam("warehouse", c.warehouse);
        add.execute();
        ModalDriver driver([&](QWidget* window) {
            if (window == journal.get()) {
                Clerk::ClickCell(journal->DBGrid1, 0, 1);
                Clerk::Click(journal->SpeedButton6);
                Clerk::Key(Qt::Key_Escape);
                return;
            }
            ASSERT_EQ(window, order.get());
            EXPECT_EQ(order->Edit1->text(), "Фильтр Mann");
            EXPECT_EQ(order->Edit2->text(), "w712");
            EXPECT_EQ(order->Edit3->text(), "MANN");
            EXPECT_EQ(order->Edit4->text(), "A2");
            EXPECT_EQ(order->Edit5->text(), "OC90,");
            EXPECT_EQ(order->Edit10->text(), "Запчасть");
            EXPECT_EQ(order->Edit6->text(), c.stock);
            EXPECT_EQ(order->Edit7->text(), "150");
            EXPECT_EQ(order->Edit8->text(), "175");
            EXPECT_EQ(order->Edit9->text(), "175");
            EXPECT_EQ(order->Label2->text(), "Лей");
            Clerk::Key(Qt::Key_Escape);
        });
        Clerk::ChooseMenu(form->menuBar(), {"Документы", "Журнал", "продаж товара"});
        EXPECT_EQ(driver.count(), 2u);
    }
}

// From the basket: the current line, in lei, with the stock of the line's warehouse.
TEST_F(QuickOrderTest, OrdersTheBasketsCurrentLine) {
    MessageRecorder messages;
    for (const char* id : {"5", "3"}) {
        const int row = int(Ids().indexOf(id));
        Clerk::ClickCell(form->DBGrid1, row, 2);
        ModalDriver adding([&](QWidget*) {
            Clerk::Type("1");
            Clerk::Key(Qt::Key_Return);
        });
        Clerk::ChooseMenu(form->menuBar(), {"Товар", "Добавить в корзину"});
    }
    ModalDriver driver([&](QWidget* window) {
        if (window == basket.get()) {
            Clerk::ClickCell(basket->StringGrid1, 1, 0);
            Clerk::Click(basket->SpeedButton8);
            Clerk::Key(Qt::Key_Escape);
            return;
        }
        ASSERT_EQ(window, order.get());
        EXPECT_EQ(order->Edit1->text(), "Фильтр масляный");
        EXPECT_EQ(order->Edit2->text(), "W712");
        EXPECT_EQ(order->Edit3->text(), "Mann");
        EXPECT_EQ(order->Edit6->text(), "3");
        // 10 $ at 17,5 as the basket sells it.
        EXPECT_EQ(order->Edit8->text(), "175");
        EXPECT_EQ(order->Edit9->text(), "175");
        EXPECT_EQ(order->Label1->text(), "Лей");
        EXPECT_EQ(order->Edit10->text(), "Запчасть");
        messages.expectInfo("Информация", "Фильтр масляный W712 добавлен в заказы");
        SaveFor(*order, "Иванов");
    });
    Clerk::ChooseMenu(form->menuBar(), {"Товар", "Корзина товаров"});
    EXPECT_EQ(driver.count(), 2u);
    EXPECT_EQ(Orders({"ZCODE", "ODOPLATI", "PRODCENA"}), QStringList{"W712|Лей|175"});
}

} // namespace
