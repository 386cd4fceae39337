/*
 * Tests the stock windows reached from the main window: the transfer window, the warehouse list
 * with its card, the return window and the journal of moves and returns. SetUp registers each
 * window under its form number, starts the main window, adds a third warehouse and opens the goods
 * list. Each test sets up a MessageRecorder and a ModalDriver before it triggers a command. The
 * driver's callback then plays the clerk inside the modal window. Once the window returns, the
 * test checks MAINLIST, MOVES, SALES, VOZVRATS or SKLADS with direct queries.
 */
#include "clerk.h"
#include "core/base/clock.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "stock/moves_journal_window.h"
#include "stock/return_window.h"
#include "stock/transfer_window.h"
#include "stock/warehouses_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The warehouse windows opened from the main window on its small shop, and the return window on
// the data module's journal query.
class MovesWindowsTest : public MainWindowTest {
protected:
    // The windows are registered by address under their form numbers before ShowStarted and before
    // any command is triggered. The fixture members they point to live until the fixture is
    // destroyed.
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        journalWindow = std::make_unique<TForm15>();
        Forms::Add(13, &ret);
        Forms::Add(15, journalWindow.get());
        Forms::Add(41, &list);
        Forms::Add(42, &card);
        Forms::Add(43, &transfer);
        // Started with "Главный склад" and "Склад №2"; "Склад №3" comes after.
        ShowStarted();
        // The third warehouse is inserted with an explicit ID after the main window has started,
        // so the generator is restarted at that ID and UpdateCommandStates is called to pick up
        // the new row.
        db.execute("insert into SKLADS (ID, SKLAD) values (3, 'Склад №3')");
        db.execute("alter sequence GEN_SKLADS_ID restart with 3");
        form->UpdateCommandStates();
        // A new goods row made by a test gets the next generator value: the whole-stock move
        // expects its row in the target warehouse as ID 101.
        db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
        form->GoodsListCommand();
    }

    // Lists MAINLIST by ID as "ID:code/warehouse=count" joined by spaces, e.g. "2:W712/Главный
    // склад=0". Tests compare the whole string to see every row that changed, appeared or
    // vanished.
    QString Goods() {
        QStringList rows;
        for (const Row& r : Query(db, "select * from MAINLIST order by ID").fetchAll())
            rows << r["ID"].toText() + ":" + r["ZCODE"].toText() + "/" + r["ZSKLAD"].toText() +
                        "=" + r["ZCOUNT"].toText();
        return rows.join(" ");
    }
    int Count(const char* table) {
        return int(
            Query(db, QString("select count(*) from %1").arg(table)).first().value()[0].toInt());
    }
    // Selects the goods row, triggers the move command and lets `drive` work the transfer window.
    // An ASSERT inside the callback only leaves the callback, so the count check afterwards is
    // what fails if the transfer window did not open exactly once.
    void Move(const char* id, const std::function<void(TForm43&)>& drive) {
        SelectId(id);
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, &transfer);
            drive(transfer);
        });
        form->ActionMove->trigger();
        ASSERT_EQ(driver.count(), 1u);
    }

    // The fixed clock supplies the move date written to MOVES, the return window's default date
    // and the journal's default month and year. It is declared before the windows, so it is
    // destroyed after them.
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))};
    void TearDown() override {
        // The journal window is destroyed before the base fixture tears down, while everything it
        // was built against still exists.
        journalWindow.reset();
        MainWindowTest::TearDown();
    }

    TForm13 ret;
    std::unique_ptr<TForm15> journalWindow;
    TForm41 list;
    TForm42 card;
    TForm43 transfer;
};

TEST_F(MovesWindowsTest, TheMainWindowsCommandsAreLive) {
    for (QAction* action : {form->ActionMove, form->ActionWarehouses, form->PopupMove})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

// Item 1 holds 5 in "Главный склад" and the window offers 1 by default. Moving all 5 to "Склад №3"
// removes row 1 from MAINLIST and creates row 101 with 5 there, as the Goods string below shows.
TEST_F(MovesWindowsTest, MovesTheWholeStockOfTheCurrentItem) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Перемещение выполнено");
    Move("1", [](TForm43& w) {
        EXPECT_EQ(w.windowTitle(), "Перемещение товара");
        EXPECT_EQ(w.Edit1->text(), "OC90");
        EXPECT_EQ(w.Edit2->text(), "Фильтр масляный");
        EXPECT_EQ(w.Edit3->text(), "Главный склад");
        EXPECT_EQ(w.Edit4->text(), "5");
        EXPECT_EQ(w.Edit6->text(), "1");
        ASSERT_EQ(w.ComboBox1->count(), 3);
        EXPECT_EQ(w.ComboBox1->currentText(), "Главный склад");
        w.ComboBox1->setCurrentText("Склад №3");
        w.Edit5->setText("на витрину");
        w.Edit6->setText("5");
        w.SpeedButton2->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Goods(), "2:W712/Главный склад=0 3:W712/Склад №2=3 4:BP10/Склад №2=2 "
                       "5:SP77/Главный склад=8 101:OC90/Склад №3=5");
    // The MOVES row takes its date from the clock, while source, target and note come from the
    // window.
    const Row move = *Query(db, "select * from MOVES").first();
    EXPECT_EQ(move["ZDATE"].toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(move["NSKLAD"].toText(), "Главный склад");
    EXPECT_EQ(move["KSKLAD"].toText(), "Склад №3");
    EXPECT_EQ(move["PRIMECHANIE"].toText(), "на витрину");
    EXPECT_FALSE(Ids().contains("1")) << "the goods list was reopened";
}

TEST_F(MovesWindowsTest, BadInputIsToldAndNothingMoves) {
    struct Case {
        const char* name;
        const char* target;
        const char* quantity;
        const char* stockElsewhere; // the stock another workstation leaves meanwhile
        const char* text;
        const char* quantityAfter;
        const char* stockShown;
    };
    // Every case expects the window to stay open and MOVES to stay empty. Zero, "0,0" and "," keep
    // what was typed. A quantity of 6 against a stock of 5 is cut to 5. In the last case the stock
    // drops to 2 after the window has opened: 3 is cut to 2, and the shown stock is refreshed to
    // 2.
    const Case cases[] = {
        {"zero", "Склад №2", "0", nullptr, "Укажите количество!", "0", "5"},
        {"zero with decimals", "Склад №2", "0,0", nullptr, "Укажите количество!", "0,0", "5"},
        {"unreadable", "Склад №2", ",", nullptr, "Укажите количество!", ",", "5"},
        {"above the stock", "Склад №2", "6", nullptr, "Превышено количество! Автокорректировка",
         "5", "5"},
        {"the source itself", "Главный склад", "1", nullptr, "Укажите конечный склад!", "1", "5"},
        {"sold elsewhere meanwhile", "Склад №2", "3", "2",
         "Превышено количество! Автокорректировка", "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets item 1 to 5 and reopens the goods list, so every case starts from the same stock
        // whatever the previous case left.
        db.execute("update MAINLIST set ZCOUNT = 5 where ID = 1");
        form->ReopenGoods();
        const QString before = Goods();
        MessageRecorder messages;
        messages.expectError("Ошибка", QString::fromUtf8(c.text));
        Move("1", [&](TForm43& w) {
            w.ComboBox1->setCurrentText(c.target);
            w.Edit6->setText(c.quantity);
            // This update runs while the transfer window is open, between typing and saving, so
            // the window has to read the stock again on save to catch it.
            if (c.stockElsewhere)
                db.execute(
                    QString("update MAINLIST set ZCOUNT = %1 where ID = 1").arg(c.stockElsewhere));
            w.SpeedButton2->click();
            EXPECT_TRUE(w.isVisible()) << "the clerk stays in the window";
            EXPECT_EQ(w.Edit6->text(), c.quantityAfter);
            EXPECT_EQ(w.Edit4->text(), c.stockShown);
        });
        messages.verify();
        // The MAINLIST comparison is skipped when the case changed the stock itself, since the
        // table then differs from `before` by that update alone.
        if (!c.stockElsewhere) {
            EXPECT_EQ(Goods(), before);
        }
        EXPECT_EQ(Count("MOVES"), 0);
    }
}

TEST_F(MovesWindowsTest, AnItemWithoutStockCannotMove) {
    MessageRecorder messages;
    messages.expectError("Ошибка", "Товара нет, перемещение запрещено!");
    // Item 2 has a stock of 0. A driver without a callback only counts windows, so a count of 0
    // shows the transfer window was refused before it opened.
    SelectId("2");
    ModalDriver driver;
    form->ActionMove->trigger();
    EXPECT_EQ(driver.count(), 0u);
}

// "Склад" -> "Список складов", worked by the clerk: the card is filled from top to bottom, Enter
// moving from field to field and saving in the last one.
TEST_F(MovesWindowsTest, TheWarehouseListAddsChangesDeletesAndRefillsTheMainWindow) {
    MessageRecorder messages;
    messages.expectError("Ошибка", "Такой склад уже есть!");
    // The answer Yes to the delete question is what lets "Склад №3" be deleted in the list
    // callback.
    messages.answer("Удаление", "Удалить склад №3?", true, MessageRecorder::Default::Yes);
    int step = 0;
    // Enter through the fields from `from` (1..5) to the last, which saves.
    const auto enterToTheEnd = [](int from) {
        // Return is pressed once per field from `from` through 5. For example, `from` 2 gives four
        // presses, and the last one saves.
        for (int field = from; field <= 5; ++field)
            Clerk::Key(Qt::Key_Return);
    };
    // The card opens modally from within the list's callback, so this one callback serves both
    // windows and `step` counts the card openings in order: add, duplicate add, change.
    ModalDriver driver([&](QWidget* window) {
        if (window == &list) {
            ASSERT_EQ(list.ListView1->topLevelItemCount(), 3);
            Clerk::Click(list.SpeedButton1); // add "Склад №4"
            Clerk::Click(list.SpeedButton1); // add "склад №4" again: refused
            // Row 2 is the third entry. It still holds "Склад №3" after "Склад №4" has been added.
            Clerk::ClickCell(list.ListView1, 2, 0);
            EXPECT_EQ(list.CurrentEntry()->name, "Склад №3");
            Clerk::Click(list.SpeedButton3); // change "Склад №3"
            Clerk::ClickCell(list.ListView1, 2, 0);
            // Deletes the row selected just before. The recorded Yes answer confirms it, and
            // Escape then closes the list.
            Clerk::Click(list.SpeedButton4);
            Clerk::Key(Qt::Key_Escape);
            return;
        }
        ASSERT_EQ(window, &card);
        ++step;
        EXPECT_EQ(Clerk::Focus(), card.Edit1);
        if (step == 1) {
            EXPECT_EQ(card.windowTitle(), "Добавить склад");
            Clerk::Type("Склад №4");
            Clerk::Key(Qt::Key_Return);
            Clerk::Type("ул. Лесная, 5");
            enterToTheEnd(2);
        } else if (step == 2) {
            // The same name in lower case counts as a duplicate: saving is refused with "Такой
            // склад уже есть!" and the card stays open.
            Clerk::Type("склад №4");
            enterToTheEnd(1);
            EXPECT_TRUE(card.isVisible()) << "a refused card stays open";
        } else {
            EXPECT_EQ(card.windowTitle(), "Изменить склад");
            EXPECT_EQ(card.Edit1->text(), "Склад №3");
            // Two Returns move the focus from the first field to the third, where the typing goes.
            // enterToTheEnd(3) then presses three more times to save.
            Clerk::Key(Qt::Key_Return);
            Clerk::Key(Qt::Key_Return);
            EXPECT_EQ(Clerk::Focus(), card.Edit3);
            Clerk::Type("Сидоров");
            enterToTheEnd(3);
        }
    });
    Clerk::ChooseMenu(form->menuBar(), {"Склад", "Список складов"});
    EXPECT_EQ(step, 3);
    QStringList names;
    for (int i = 0; i < form->ComboBox3->count(); ++i)
        names << form->ComboBox3->itemText(i);
    // The main window's warehouse combo is refilled after the list closes: "Склад №3" is gone and
    // "Склад №4" is there, after the "Все склады" entry.
    EXPECT_EQ(names, (QStringList{"Все склады", "Главный склад", "Склад №2", "Склад №4"}));
    EXPECT_EQ(
        Query(db, "select ADRESS from SKLADS where SKLAD = 'Склад №4'").first().value()[0].toText(),
        "ул. Лесная, 5");
}

TEST_F(MovesWindowsTest, TheLastWarehouseIsNotDeleted) {
    // Leaves a single warehouse, so both refusals of the delete button can be reached in one
    // opening of the list.
    db.execute("delete from SKLADS where SKLAD <> 'Склад №2'");
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите склад!");
    messages.expectError("Ошибка", "Нельзя удалять единственный склад!");
    ModalDriver driver([&](QWidget*) {
        // With no current row the first click asks for a warehouse to be chosen. With the only row
        // selected, the second click is refused because it is the last warehouse.
        list.ListView1->setCurrentItem(nullptr);
        list.SpeedButton4->click();
        list.ListView1->setCurrentItem(list.ListView1->topLevelItem(0));
        list.SpeedButton4->click();
    });
    form->ActionWarehouses->trigger();
    EXPECT_EQ(Count("SKLADS"), 1);
}

// --- Return to warehouse ---------------------------------------------------------------------

class ReturnWindowTest : public MovesWindowsTest {
protected:
    void SetUp() override {
        MovesWindowsTest::SetUp();
        // Sale 50 sells 4 of SP77 from "Главный склад", where goods item 5 holds 8. The return
        // tests measure against these two numbers.
        db.execute("insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                   "ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, SKLAD) values (50, '2026-12-01', "
                   "'Свеча зажигания', 'SP77', 'NGK', 4, 30, 40, 150, 'Лей', 'Иванов', "
                   "'Наличными', 'Главный склад')");
        // Opens the sale query on the new sale and makes its first row current, so the return
        // window fills from sale 50.
        dm.IBQuery6->setSql("select * from SALES");
        dm.IBQuery6->open();
        dm.IBQuery6Current = 0;
    }
    // Shows the return window directly, rather than through a main window command, and expects
    // exactly one modal opening.
    void Return(const std::function<void(TForm13&)>& drive) {
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, &ret);
            drive(ret);
        });
        ShowModal(&ret);
        ASSERT_EQ(driver.count(), 1u);
    }
    // Gives the sold quantity of sale 50, or "deleted" once the row is gone, e.g. after everything
    // sold has been returned.
    QString Sold() {
        const std::optional<Row> row = Query(db, "select ZCOUNT from SALES where ID = 50").first();
        return row ? (*row)[0].toText() : QString("deleted");
    }
    QString Stock() {
        return Query(db, "select ZCOUNT from MAINLIST where ID = 5").first().value()[0].toText();
    }
};

// The fields come filled from the sale, the reason defaults to "Не нужен" and the date to the
// clock's day. Returning 1 for 40 leaves 3 sold (4 − 1) and raises stock from 8 to 9.
TEST_F(ReturnWindowTest, ReturnsPartOfTheCurrentSale) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Возврат выполнен");
    Return([](TForm13& w) {
        EXPECT_EQ(w.windowTitle(), "Возврат на склад");
        EXPECT_EQ(w.Edit1->text(), "Иванов");
        EXPECT_EQ(w.Edit2->text(), "Свеча зажигания");
        EXPECT_EQ(w.Edit3->text(), "NGK");
        EXPECT_EQ(w.Edit4->text(), "SP77");
        EXPECT_EQ(w.Edit5->text(), "Главный склад");
        EXPECT_EQ(w.Edit6->text(), "4");
        EXPECT_EQ(w.Edit7->text(), "40");
        EXPECT_EQ(w.Edit8->text(), "150");
        EXPECT_EQ(w.ComboBox1->currentText(), "Не нужен");
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 12));
        w.Edit6->setText("1");
        w.Edit8->setText("40");
        w.ComboBox1->setCurrentText("Брак");
        w.BitBtn1->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Sold(), "3");
    EXPECT_EQ(Stock(), "9");
    const Row r = *Query(db, "select * from VOZVRATS").first();
    EXPECT_EQ(r["PRICHINA"].toText(), "Брак");
    EXPECT_EQ(r["SUMA"].toText(), "40");
}

// 7 is more than the 4 sold, so a warning cuts it to 4 and the return goes on: the sale row is
// deleted and stock becomes 8 + 4 = 12.
TEST_F(ReturnWindowTest, AQuantityAboveTheSaleIsCutToItAndTheReturnGoesOn) {
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Превышено допустимое количество! Автокорректировка");
    messages.expectInfo("Информация", "Возврат выполнен");
    Return([](TForm13& w) {
        w.Edit6->setText("7");
        w.BitBtn1->click();
    });
    EXPECT_EQ(Sold(), "deleted");
    EXPECT_EQ(Stock(), "12");
}

TEST_F(ReturnWindowTest, EmptyFieldsAndASaleReturnedElsewhereWriteNothing) {
    struct Case {
        const char* name;
        const char* field; // emptied: "price", "sum", "quantity"
        const char* elsewhere;
        const char* text;
    };
    // The cases run in order in one fixture, and the SALES changes of a case stay for the next
    // ones, so the case that deletes the sale comes last. For that case any error text is
    // accepted.
    const Case cases[] = {
        {"no price", "price", nullptr, "Укажите продажную цену!"},
        {"no sum", "sum", nullptr, "Укажите продажную сумму!"},
        {"no quantity", "quantity", nullptr, "Укажите количество!"},
        {"returned in part elsewhere", nullptr, "update SALES set ZCOUNT = 1 where ID = 50",
         "Превышено допустимое количество! Автокорректировка"},
        {"returned in full elsewhere", nullptr, "delete from SALES where ID = 50", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        if (c.text)
            messages.expectError("Ошибка", QString::fromUtf8(c.text));
        else
            messages.expectError("Ошибка");
        Return([&](TForm13& w) {
            if (c.field) {
                QLineEdit* edit = QString(c.field) == "price" ? w.Edit7
                                  : QString(c.field) == "sum" ? w.Edit8
                                                              : w.Edit6;
                // A single blank counts as an empty field.
                edit->setText(" ");
            }
            // The sale is changed while the window is open, after it was filled from the sale. A
            // partly returned sale gives an error here, not the warning that lets the return go
            // on.
            if (c.elsewhere)
                db.execute(c.elsewhere);
            w.BitBtn1->click();
            EXPECT_TRUE(w.isVisible());
        });
        messages.verify();
        // Stock stays at its starting 8 and no VOZVRATS row is written in any case.
        EXPECT_EQ(Stock(), "8");
        EXPECT_EQ(Count("VOZVRATS"), 0);
    }
}

// --- Journal of moves and returns --------------------------------------------------------------

TEST_F(MovesWindowsTest, TheJournalListsTheMonthOnTheChosenTab) {
    // The two moves fall in the clock's month (OC90) and in the month before it (W712). Both
    // returns fall in the clock's month, with sums 120 and 75.5.
    db.execute("execute procedure PROCMOVES(-1, '2026-12-01', 'Фильтр', 'OC90', 2, 'Главный "
               "склад', 'Склад №2', '')");
    db.execute("execute procedure PROCMOVES(-1, '2026-11-30', 'Фильтр', 'W712', 1, 'Главный "
               "склад', 'Склад №2', '')");
    db.execute("execute procedure PROCVOZVRATS(-1, '2026-12-31', 'Иванов', 'Фильтр', 'Knecht', "
               "'OC90', 'Брак', 1, 120, 120, 'Лей', 'Главный склад')");
    db.execute("execute procedure PROCVOZVRATS(-1, '2026-12-02', 'Петров', 'Свеча', 'NGK', "
               "'SP77', 'Замена', 2, 40, 75.5, 'Лей', 'Главный склад')");
    TForm15& journal = *journalWindow;
    ModalDriver driver([&](QWidget* window) {
        ASSERT_EQ(window, &journal);
        // The journal opens on the moves tab at the clock's month and year. The sum button is
        // hidden on this tab.
        EXPECT_EQ(journal.PageControl1->currentIndex(), 0);
        EXPECT_EQ(journal.ComboBox1->currentText(), "Декабрь");
        EXPECT_EQ(journal.UpDown1->value(), 2026);
        EXPECT_FALSE(journal.SpeedButton1->isVisibleTo(&journal));
        journal.IBQuery1->fetchAll();
        ASSERT_EQ(journal.IBQuery1->fetchedRows(), 1);
        EXPECT_EQ(journal.IBQuery1->rowAt(0)["ZCODE"].toText(), "OC90");
        EXPECT_EQ(
            journal.IBQuery1->headerData(journal.IBQuery1->columnIndex("NSKLAD"), Qt::Horizontal)
                .toString(),
            "Нач.склад");

        // Switching to the returns tab shows the sum button. Its message adds the two return sums,
        // 120 + 75.5 = 195,5, with their currency.
        journal.PageControl1->setCurrentIndex(1);
        EXPECT_TRUE(journal.SpeedButton1->isVisibleTo(&journal));
        journal.IBQuery2->fetchAll();
        EXPECT_EQ(journal.IBQuery2->fetchedRows(), 2);
        MessageRecorder messages;
        messages.expectInfo("Информация", "Общая сумма возвратов: 195,5 Лей");
        journal.SpeedButton1->click();
        messages.verify();

        // setCurrentIndex does not emit `activated`, so the test emits it by hand to run the
        // reload that a clerk's choice would trigger. Index 10 brings up the month with only the
        // W712 move and no returns.
        journal.ComboBox1->setCurrentIndex(10);
        emit journal.ComboBox1->activated(10);
        EXPECT_EQ(journal.IBQuery2->rowCount(), 0);
        journal.PageControl1->setCurrentIndex(0);
        journal.IBQuery1->fetchAll();
        ASSERT_EQ(journal.IBQuery1->fetchedRows(), 1);
        EXPECT_EQ(journal.IBQuery1->rowAt(0)["ZCODE"].toText(), "W712");
    });
    MessageRecorder none;
    // The second entry of the journals menu opens this journal window.
    form->MenuJournals->actions()[1]->trigger();
    EXPECT_EQ(driver.count(), 1u);
}

} // namespace
