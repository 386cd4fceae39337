#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/db/transaction.h"
#include "core/shop/basket_store.h"
#include "core/windows/form_mode.h"
#include "main_window_fixture.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "platform_recorder.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <csignal>
#include <functional>
#include <ostream>
#include <tuple>

namespace {

// A window of a later subsystem: opens, remembers the mode it was given, closes.
class DummyForm : public QDialog, public FormMode {
public:
    // Stores the mode the command passed so the test can compare it with the expected one.
    void SetFormMode(int mode) override { this->mode = mode; }
    // Starts at -1, the value expected for commands that pass no mode, so a window never given a
    // mode and one given -1 look the same to the tests.
    int mode = -1;
};

// The action reached through the menu bar by captions separated with "|".
QAction* MenuItem(TForm1& form, const QString& path) {
    // Matches one caption per menu level: "A|B|C" finds A in the menu bar, B among A's submenu
    // actions, then C among B's.
    const QStringList captions = path.split('|');
    QList<QAction*> actions = form.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : captions) {
        // Reset per level so a caption found at an earlier level never counts as a match at this
        // one.
        found = nullptr;
        // No break here, so when two actions at one level share a caption, the last one wins.
        for (QAction* action : actions)
            if (action->text() == caption)
                found = action;
        // Any missing caption makes the whole path fail with null rather than returning a partial
        // match.
        if (!found)
            return nullptr;
        // An action without a submenu leaves an empty list, so any further caption in the path
        // fails.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    // For a path without captions left after the last match, this is the action at the deepest
    // level.
    return found;
}

// Builds the statement by plain concatenation, so only table names written in these tests are
// passed; the count is read from the first value of the first row.
int Count(Database& db, const char* table) {
    return int(Query(db, QString("select count(*) from ") + table).first()->values()[0].toInt());
}

// --- Goods-row commands ----------------------------------------------------------------------

struct RowCommand {
    // Used both as the gtest case name and by PrintTo below.
    const char* name;
    // Fires the command the way a user would: button click, action trigger or grid signal.
    std::function<void(TForm1&)> run;
    // Forms number the command is expected to open once a valid row is current.
    int form;
    // Mode expected in SetFormMode after opening; -1 where the command gives none.
    int mode;
    // True: the no-stock row is refused with the refusal text. False: any chosen row opens the
    // window.
    bool needsStock; // else: needs a chosen row
    // Error text expected on the empty grid, and also on the no-stock row when needsStock is set.
    const char* refusal;
};
// Lets gtest print a parameter by its name instead of dumping the struct's bytes, which include a
// std::function.
void PrintTo(const RowCommand& c, std::ostream* out) {
    *out << c.name;
}

// Each RowCommand value runs the same three-phase body below.
class MainWindowRowCommandTest : public MainWindowTest,
                                 public ::testing::WithParamInterface<RowCommand> {};

// Three phases: an empty grid is refused; the row with ID 2 is refused only for stock-dependent
// commands; the row with ID 1 opens the registered window with the expected mode.
TEST_P(MainWindowRowCommandTest, ChecksTheCurrentRowThenOpensItsWindow) {
    const RowCommand& c = GetParam();
    DummyForm window;
    // Registering the window is what makes the command available; UpdateCommandStates then applies
    // it to buttons and actions.
    Forms::Add(c.form, &window);
    form->UpdateCommandStates();

    {
        MessageRecorder messages;
        messages.expectError("Ошибка", QString::fromUtf8(c.refusal));
        // Still inside the block, so the recorder is alive when the error appears.
        c.run(*form); // the grid is still empty
    }

    // Loads the goods list so SelectId can find rows.
    form->GoodsListCommand();
    SelectId("2"); // no stock
    {
        MessageRecorder messages;
        ModalDriver driver;
        if (c.needsStock)
            messages.expectError("Ошибка", QString::fromUtf8(c.refusal));
        c.run(*form);
        // The window is opened only when no stock is needed; a stock check refuses before any
        // window appears.
        EXPECT_EQ(driver.count(), c.needsStock ? 0u : 1u);
    }

    SelectId("1");
    // Resets the stored mode so the final check proves this run set it, not the previous phase.
    window.mode = -1;
    ModalDriver driver;
    c.run(*form);
    ASSERT_EQ(driver.count(), 1u);
    // Compares pointers, so the check passes only if the very dialog registered above was shown.
    EXPECT_EQ(driver.shown()[0], &window);
    EXPECT_EQ(window.mode, c.mode);
}

// The last lambda names each case after RowCommand::name, giving names such as
// Commands/MainWindowRowCommandTest.ChecksTheCurrentRowThenOpensItsWindow/Sell.
INSTANTIATE_TEST_SUITE_P(
    Commands, MainWindowRowCommandTest,
    ::testing::Values(
        RowCommand{"Sell", [](TForm1& f) { f.SpeedButton4->click(); }, 5, -1, true, "Нет товара!"},
        RowCommand{"SellFromTheMenu", [](TForm1& f) { f.ActionSell->trigger(); }, 5, -1, true,
                   "Нет товара!"},
        RowCommand{"AddToBasket", [](TForm1& f) { f.ActionAddToBasket->trigger(); }, 16, -1, true,
                   "Нет товара!"},
        RowCommand{"Move", [](TForm1& f) { f.ActionMove->trigger(); }, 43, -1, true,
                   "Товара нет, перемещение запрещено!"},
        RowCommand{"MoveFromTheContextMenu", [](TForm1& f) { f.PopupMove->trigger(); }, 43, -1,
                   true, "Товара нет, перемещение запрещено!"},
        RowCommand{"Card", [](TForm1& f) { f.SpeedButton3->click(); }, 4, -1, false,
                   "Выберите товар из списка!"},
        RowCommand{"CardByDoubleClick",
                   [](TForm1& f) { emit f.DBGrid1->doubleClicked(f.DBGrid1->currentIndex()); }, 4,
                   -1, false, "Выберите товар из списка!"},
        RowCommand{"FullInformation", [](TForm1& f) { f.ActionFullInfo->trigger(); }, 7, 1, false,
                   "Выберите товар из списка!"},
        RowCommand{"Order", [](TForm1& f) { f.PopupOrder->trigger(); }, 25, 1, false,
                   "Выберите товар для заказа!"}),
    [](const ::testing::TestParamInfo<RowCommand>& info) { return info.param.name; });

using MainWindowCommandTest = MainWindowTest;

// Uses the same form number as FullInformation, which opens it with mode 1; opening from the
// analogue grid must pass mode 2 instead.
TEST_F(MainWindowCommandTest, AnalogueInformationNeedsAnAnalogue) {
    DummyForm window;
    Forms::Add(7, &window);
    {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Выберите аналог из списка!");
        // Called directly before any list is loaded, so no analogue row can be current.
        form->AnalogueInfoCommand();
    }
    form->GoodsListCommand();
    // A cell click on the goods row fills the second grid, whose current row the double-click
    // below uses.
    form->DBGrid1CellClick(SelectId("1"));
    ModalDriver driver;
    emit form->DBGrid2->doubleClicked(form->DBGrid2->currentIndex());
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(window.mode, 2);
}

// No windows are registered here, so every command that opens one must be disabled. Delete, the
// exports and the archive do their own work and stay enabled.
TEST_F(MainWindowCommandTest, CommandsOfWindowsNotInTheProgramAreDisabledAndDoNothing) {
    for (QObject* control : std::initializer_list<QObject*>{
             form->SpeedButton3, form->SpeedButton4, form->ActionSell, form->ActionAddToBasket,
             form->ActionCard, form->ActionFullInfo, form->ActionMove, form->PopupMove,
             form->PopupOrder, form->SpeedButton2, form->ActionReceiptManual, form->ActionHomePage})
        EXPECT_FALSE(control->property("enabled").toBool())
            << control->property("text").toString().toStdString();
    EXPECT_TRUE(form->ActionDelete->isEnabled());
    EXPECT_TRUE(form->ActionExportWeb->isEnabled());
    EXPECT_TRUE(form->ActionExportExcel->isEnabled());
    EXPECT_TRUE(form->ActionArchive->isEnabled());

    // Reached another way (key, double-click), the command does nothing at all.
    form->GoodsListCommand();
    // With a row chosen, the handlers below have everything they need except a registered window.
    SelectId("1");
    MessageRecorder messages;
    ModalDriver driver;
    // The slots are called directly, past the disabled state, so a driver count of 0 proves the
    // handlers themselves check the registration.
    form->SellCommand();
    form->AddToBasketCommand();
    form->CardCommand();
    form->OrderCommand();
    form->Image1Click();
    form->Image2Click();
    EXPECT_EQ(driver.count(), 0u);

    // A window without the mode it needs does not count either.
    QDialog plain;
    // A plain QDialog does not implement FormMode.
    Forms::Add(25, &plain);
    Forms::Add(5, &plain);
    // The context menu recomputes its states on aboutToShow. Order passes a mode, so a window that
    // cannot take one does not count. Sell passes none, so a plain dialog is enough.
    emit form->PopupGoods->aboutToShow();
    EXPECT_FALSE(form->PopupOrder->isEnabled());
    EXPECT_TRUE(form->ActionSell->isEnabled());
}

// One menu path or toolbar button, the form number it must open and the mode it must pass.
struct WindowItem {
    // A path starting with "SpeedButton" is treated as a button's object name; anything else is a
    // menu path.
    const char* path; // menu captions, or the name of a toolbar button
    int form;
    int mode;
};

// For each item: disabled while nothing is registered, enabled after registering, one modal
// opening of exactly that window with the expected mode.
TEST_F(MainWindowCommandTest, EveryWindowCommandOpensItsRegisteredWindow) {
    const WindowItem items[] = {
        {"Товар|Приход|Из Ms Excel", 8, -1},
        {"Товар|Расход товара", 83, -1},
        {"Товар|Корзина товаров", 14, -1},
        {"Товар|Заказы", 12, -1},
        {"Склад|Остатки товара", 31, -1},
        {"Склад|Список складов", 41, -1},
        {"Документы|Прих.накладные", 9, -1},
        {"Документы|Журнал|продаж товара", 10, -1},
        {"Документы|Журнал|перемещений/возвратов", 15, -1},
        {"Документы|Журнал|выписок", 53, -1},
        {"Документы|Расходы", 35, -1},
        {"Документы|Долги", 22, -1},
        {"Документы|Выписать|товарную накладную", 58, -1},
        {"Документы|Выписать|товарный чек", 62, -1},
        {"Документы|Выписать|счет-фактуру", 54, -1},
        {"Документы|Выписать|кассовый ордер", 60, -1},
        {"Документы|Печать списка товара", 64, -1},
        {"Документы|Прайс товара", 66, -1},
        {"Документы|Ценники", 68, -1},
        {"Справочники|Клиенты", 33, -1},
        {"Справочники|Поставщики", 72, -1},
        {"Справочники|Продавцы", 73, -1},
        {"Справочники|Наименования", 70, 1},
        {"Справочники|Производители", 70, 2},
        {"Справочники|Статьи расходов", 70, 4},
        {"Справочники|Формы оплаты", 70, 5},
        {"Справочники|Группы/подгруппы", 70, 6},
        {"Справочники|Назначение групп/подгрупп", 88, -1},
        {"Справочники|Автонаценка товара", 20, -1},
        {"Статистика|Анализ за год|Закупки", 46, -1},
        {"Статистика|Анализ за год|Продажи", 47, -1},
        {"Статистика|Рейтинг продаж", 49, -1},
        {"Статистика|За период", 48, -1},
        {"Статистика|Текущая", 51, -1},
        {"Статистика|За день", 52, -1},
        {"Сервис|Заметки", 77, -1},
        {"Сервис|Работа с БД|Восстановление БД", 27, -1},
        {"Сервис|Настройки", 80, -1},
        {"Помощь|О программе...", 79, -1},
        {"SpeedButton2", 2, -1},
        {"SpeedButton5", 9, -1},
        {"SpeedButton6", 10, -1},
        {"SpeedButton7", 35, -1},
        {"SpeedButton8", 22, -1},
        {"SpeedButton9", 12, -1},
        {"SpeedButton10", 31, -1},
        {"SpeedButton11", 33, -1},
        {"SpeedButton12", 96, -1},
    };
    // Several menu items share form 70 and differ only by mode, so each window is removed at the
    // end of its turn or the next item would start enabled.
    for (const WindowItem& item : items) {
        SCOPED_TRACE(item.path);
        const QString path = QString::fromUtf8(item.path);
        // Menu paths are looked up with MenuItem; button names go through findChild.
        QAction* action = path.startsWith("SpeedButton") ? nullptr : MenuItem(*form, path);
        auto* button = action ? nullptr : form->findChild<QToolButton*>(path);
        // Neither found means a caption or object name no longer matches.
        ASSERT_TRUE(action || button);
        // One check for both kinds of control, since only one of the two pointers is set.
        auto enabled = [&] { return action ? action->isEnabled() : button->isEnabled(); };
        EXPECT_FALSE(enabled());

        DummyForm window;
        Forms::Add(item.form, &window);
        // Without this refresh, the enabled state would stay as it was before registering.
        form->UpdateCommandStates();
        EXPECT_TRUE(enabled());
        ModalDriver driver;
        if (action)
            action->trigger();
        else
            button->click();
        ASSERT_EQ(driver.count(), 1u);
        EXPECT_EQ(driver.shown()[0], &window);
        EXPECT_EQ(window.mode, item.mode);
        // Removing and refreshing restores the disabled state that the next item's first check
        // expects.
        Forms::Remove(item.form);
        form->UpdateCommandStates();
    }
}

// The manual receipt is shown without blocking, so a plain QWidget is enough and ModalDriver
// records nothing.
TEST_F(MainWindowCommandTest, ManualReceiptOpensWithoutBlocking) {
    QWidget receipt;
    Forms::Add(2, &receipt);
    // Opening the goods menu recomputes its states, enabling the item now that form 2 is
    // registered.
    emit form->MenuGoods->aboutToShow();
    ASSERT_TRUE(form->ActionReceiptManual->isEnabled());
    ModalDriver driver;
    form->ActionReceiptManual->trigger();
    EXPECT_EQ(driver.count(), 0u);
    EXPECT_TRUE(receipt.isVisible());
    EXPECT_FALSE(receipt.isModal());
    // Hidden so the window does not stay on screen after the test.
    receipt.hide();
}

// Image2 opens the photo window (form 81) and Image1 the basket (form 14), in that order.
TEST_F(MainWindowCommandTest, PicturesOpenThePhotoAndTheBasket) {
    DummyForm photo;
    DummyForm basket;
    Forms::Add(81, &photo);
    Forms::Add(14, &basket);
    ModalDriver driver;
    // Without a listed row, the photo picture does nothing.
    form->Image2Click(); // no current goods row
    EXPECT_EQ(driver.count(), 0u);
    form->GoodsListCommand();
    // Real mouse clicks, so the pictures' own click handling is exercised, not just the slots.
    QTest::mouseClick(form->Image2, Qt::LeftButton);
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    ASSERT_EQ(driver.count(), 2u);
    EXPECT_EQ(driver.shown()[0], &photo);
    EXPECT_EQ(driver.shown()[1], &basket);
}

// --- Access level ----------------------------------------------------------------------------

TEST_F(MainWindowCommandTest, TheUserLevelHidesItemsEachTimeAMenuOpens) {
    // Expected visibility of guarded items at one access level.
    struct Case {
        int level;
        bool shown;
    };
    // Level 2 hides the guarded items; levels 1 and 0 show them.
    for (const Case& c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(c.level);
        Session::SetAccessLevel(c.level);
        // Visibility is applied when a menu opens, so emitting aboutToShow is what makes the new
        // level take effect.
        emit form->MenuGoods->aboutToShow();
        for (QAction* action : {form->ActionCard, form->ActionDelete, form->ActionMove})
            EXPECT_EQ(action->isVisible(), c.shown) << action->text().toStdString();
        // Items not tied to the level stay visible at every level.
        EXPECT_TRUE(form->ActionSell->isVisible());
        emit form->PopupGoods->aboutToShow();
        for (QAction* action : {form->ActionDelete, form->ActionCard, form->PopupMove})
            EXPECT_EQ(action->isVisible(), c.shown) << action->text().toStdString();
        EXPECT_TRUE(form->PopupOrder->isVisible());
        emit form->MenuService->aboutToShow();
        // The Clear submenu is checked through its menuAction, since hiding the submenu means
        // hiding that action.
        for (QAction* action : {form->MenuClear->menuAction(), form->ActionRestore,
                                form->SettingsSeparator, form->ActionSettings})
            EXPECT_EQ(action->isVisible(), c.shown) << action->text().toStdString();
        EXPECT_TRUE(form->ActionCalculator->isVisible());
        EXPECT_TRUE(form->ActionNotes->isVisible());
    }
}

// A guarded command refused at the user level wherever it comes from: key, button, menu, context
// menu, double-click. Refused, it does nothing at all: no question, no window.
struct GuardedTrigger {
    // Gtest case name prefix, and what PrintTo prints.
    const char* name;
    // Fires the command as a user would.
    std::function<void(TForm1&)> trigger;
    int form;          // the window the command opens, or 0
    const char* title; // else the question it asks first
    // Question expected for commands that open no window; it is answered with no.
    const char* question;
};
void PrintTo(const GuardedTrigger& t, std::ostream* out) {
    *out << t.name;
}

// Combines 11 triggers with levels 0, 1 and 2, giving 33 cases.
class MainWindowAccessTest : public MainWindowTest,
                             public ::testing::WithParamInterface<std::tuple<GuardedTrigger, int>> {
};

// Every guarded command is tried at one level: refused ones must show nothing, allowed ones must
// open their window or ask their question.
TEST_P(MainWindowAccessTest, TheUserLevelRefusesGuardedCommandsHoweverTriggered) {
    const auto& [t, level] = GetParam();
    DummyForm card, move, restore, settings;
    Forms::Add(4, &card);
    Forms::Add(43, &move);
    Forms::Add(27, &restore);
    Forms::Add(80, &settings);
    // Shows the window so the grid has a layout; the double-click needs real cell rectangles.
    ShowStarted(); // a double-click needs rows on the screen
    form->GoodsListCommand();
    // The delete questions in the parameters name this row.
    const QModelIndex oilFilter = SelectId("1");
    Session::SetAccessLevel(level);
    // Applies the new level to buttons and actions before the trigger.
    form->UpdateCommandStates();

    const bool allowed = level != 2; // 0, before login, counts as administrator
    MessageRecorder messages;
    ModalDriver driver;
    // An allowed command that asks is answered no, so the tables stay as they are.
    if (allowed && !t.form)
        messages.answer(QString::fromUtf8(t.title), QString::fromUtf8(t.question), false);
    // Makes the oil filter row current right before the trigger, so key and double-click land on
    // it.
    form->DBGrid1->setCurrentIndex(oilFilter);
    t.trigger(*form);
    // Exactly one window for allowed commands with a form; none for refused ones or for those that
    // only ask.
    ASSERT_EQ(driver.count(), allowed && t.form ? 1u : 0u);
    if (allowed && t.form) {
        EXPECT_EQ(driver.shown()[0], Forms::Get(t.form));
    }
    EXPECT_EQ(Count(db, "MAINLIST"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, MainWindowAccessTest,
    ::testing::Combine(
        ::testing::
            Values(GuardedTrigger{"DeleteKey",
                                  [](TForm1& f) { QTest::keyClick(f.DBGrid1, Qt::Key_Delete); }, 0,
                                  "Удаление", "Удалить фильтр масляный OC90?"},
                   GuardedTrigger{"DeleteMenu", [](TForm1& f) { f.ActionDelete->trigger(); }, 0,
                                  "Удаление", "Удалить фильтр масляный OC90?"},
                   GuardedTrigger{"CardButton", [](TForm1& f) { f.SpeedButton3->click(); }, 4, "",
                                  ""},
                   GuardedTrigger{"CardMenu", [](TForm1& f) { f.ActionCard->trigger(); }, 4, "",
                                  ""},
                   GuardedTrigger{
                       "CardDoubleClick",
                       [](TForm1& f) {
                           // The first click of the two, then the second, which the
                           // widget receives as the double-click.
                           QWidget* cells = f.DBGrid1->viewport();
                           // Aims at the centre of the current cell, so both clicks hit the
                           // selected row.
                           const QPoint at =
                               f.DBGrid1->visualRect(f.DBGrid1->currentIndex()).center();
                           QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, at);
                           QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, at);
                       },
                       4, "", ""},
                   GuardedTrigger{"MoveMenu", [](TForm1& f) { f.ActionMove->trigger(); }, 43, "",
                                  ""},
                   GuardedTrigger{"MoveContextMenu", [](TForm1& f) { f.PopupMove->trigger(); }, 43,
                                  "", ""},
                   GuardedTrigger{"ClearSuppliers", [](TForm1& f) { f.ClearActions[0]->trigger(); },
                                  0, "Внимание!", "Очистить справочник поставщиков?"},
                   GuardedTrigger{"ClearGoods", [](TForm1& f) { f.ClearActions[3]->trigger(); }, 0,
                                  "Внимание!", "Очистить перечень запчастей?"},
                   GuardedTrigger{"Restore", [](TForm1& f) { f.ActionRestore->trigger(); }, 27, "",
                                  ""},
                   GuardedTrigger{"Settings", [](TForm1& f) { f.ActionSettings->trigger(); }, 80,
                                  "", ""}),
        ::testing::Values(0, 1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<GuardedTrigger, int>>& info) {
        // Produces names such as DeleteKeyAtLevel2.
        return std::string(std::get<0>(info.param).name) + "AtLevel" +
               std::to_string(std::get<1>(info.param));
    });

// Only "Client" hides the database submenu; "Server" and an empty value both leave it visible.
TEST_F(MainWindowCommandTest, DatabaseWorkIsHiddenOnAClientWorkstation) {
    for (const char* mode : {"Client", "Server", ""}) {
        WriteConfig("NetMode", QString::fromUtf8(mode));
        emit form->MenuService->aboutToShow();
        // Read when the Service menu opens, right after the config is written.
        EXPECT_EQ(form->MenuDatabase->menuAction()->isVisible(), QString(mode) != "Client") << mode;
    }
}

// DisableCardButton wins over the level: once called, opening a menu does not enable the button
// again.
TEST_F(MainWindowCommandTest, TheCardButtonFollowsTheLevelAndStaysDisabledOnceTheStartSaysSo) {
    DummyForm card;
    Forms::Add(4, &card);
    Session::SetAccessLevel(2);
    form->UpdateCommandStates();
    // Level 2 disables the card button even though its window is registered.
    EXPECT_FALSE(form->SpeedButton3->isEnabled());
    Session::SetAccessLevel(1);
    form->UpdateCommandStates();
    EXPECT_TRUE(form->SpeedButton3->isEnabled());
    form->DisableCardButton();
    emit form->MenuGoods->aboutToShow();
    // aboutToShow recomputes states, yet the button stays off.
    EXPECT_FALSE(form->SpeedButton3->isEnabled());
}

// --- Delete ----------------------------------------------------------------------------------

TEST_F(MainWindowCommandTest, DeleteAsksAndOnYesDeletesAndReopensTheList) {
    {
        // With no list loaded, deletion is refused before any question.
        MessageRecorder messages;
        messages.expectError("Ошибка", "Выберите товар из списка!");
        form->ActionDelete->trigger();
    }
    ChooseWarehouse("Главный склад");
    form->GoodsListCommand();
    // The chosen warehouse limits the list to these three IDs.
    ASSERT_EQ(Ids(), QStringList({"1", "2", "5"}));
    SelectId("1");
    {
        MessageRecorder messages;
        // A no answer leaves both the table and the list unchanged.
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", false,
                        MessageRecorder::Default::No);
        // The Delete key on the grid reaches the same question as the command.
        QTest::keyClick(form->DBGrid1, Qt::Key_Delete);
    }
    EXPECT_EQ(Count(db, "MAINLIST"), 5);
    EXPECT_EQ(Ids(), QStringList({"1", "2", "5"}));
    {
        MessageRecorder messages;
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", true,
                        MessageRecorder::Default::No);
        // Calling the command directly, answered yes.
        form->DeleteCommand();
    }
    // One row deleted from the table.
    EXPECT_EQ(Count(db, "MAINLIST"), 4);
    // The list is rerun with the same statement rather than dropping the row from the model.
    EXPECT_EQ(Ids(), QStringList({"2", "5"})) << "reopened on the same statement";
    // No current row afterwards, so a following command cannot act on a neighbour by mistake.
    EXPECT_FALSE(form->CurrentGoodsRow()) << "no other item takes the deleted one's place";
}

// A second transaction updates row 5 without committing, so the delete conflicts with its lock and
// fails with an error.
TEST_F(MainWindowCommandTest, ALockedRowIsNotDeletedAndTheMessageSaysWhy) {
    form->GoodsListCommand();
    SelectId("5");
    Transaction other(db);
    Query(db, "update MAINLIST set ZCOUNT = 7 where ID = 5").execute(&other);
    MessageRecorder messages;
    // The question names the row with ID 5.
    messages.answer("Удаление", "Удалить свеча зажигания SP77?", true);
    messages.expectError("Ошибка удаления товара");
    form->DeleteCommand();
    // Rolled back only after the command, so the lock is held the whole time the delete runs.
    other.rollback();
    EXPECT_EQ(Count(db, "MAINLIST"), 5);
}

// LocateGoodsCode makes the row with the code current and returns false when no row has it.
// ReopenGoods reruns the query and keeps the current row by ID.
TEST_F(MainWindowCommandTest, OtherWindowsReopenTheListAndFindACodeInIt) {
    form->GoodsListCommand();
    EXPECT_TRUE(form->LocateGoodsCode("SP77"));
    EXPECT_EQ(form->CurrentGoodsRow().value()["ID"].toText(), "5");
    EXPECT_FALSE(form->LocateGoodsCode("NONE"));
    // Changed behind the window's back; the reopen below must show the new stock.
    db.execute("update MAINLIST set ZCOUNT = 9 where ID = 5");
    ASSERT_TRUE(form->ReopenGoods());
    EXPECT_EQ(form->CurrentGoodsRow().value()["ID"].toText(), "5");
    EXPECT_EQ(form->CurrentGoodsRow().value()["ZCOUNT"].toText(), "9") << "current stock";
    ASSERT_TRUE(form->LocateGoodsCode("BP10"));
    // Finding works on the reopened list too, moving to a different row.
    EXPECT_EQ(form->CurrentGoodsRow().value()["ID"].toText(), "4");
}

// --- Clearing --------------------------------------------------------------------------------

TEST_F(MainWindowCommandTest, EachClearingAsksEmptiesItsTableAndConfirms) {
    // Seeds one row in each table that starts empty, so every case begins with rows to clear;
    // MAINLIST already has five.
    for (const char* table : {"POSTAVKA", "PRIHOD", "CLIENTS", "SALES"})
        db.execute(QString("insert into %1 (ID) values (1)").arg(table));
    struct Case {
        const char* item;
        const char* table;
        const char* question;
        const char* confirmation;
    };
    const Case cases[] = {
        {"справочник поставщиков", "POSTAVKA", "Очистить справочник поставщиков?",
         "Справочник поставщиков очищен"},
        {"приходные накладные", "PRIHOD", "Очистить приходные накладные?",
         "Приходные накладные очищены"},
        {"справочник клиентов", "CLIENTS", "Очистить справочник клиентов?",
         "Справочник клиентов очищен"},
        {"перечень товаров", "MAINLIST", "Очистить перечень запчастей?",
         "Перечень запчастей очищен"},
        {"журнал продаж", "SALES", "Очистить журнал продаж?", "Журнал продаж очищен"},
    };
    // The goods list is shown and refreshed first, so the end of the test can check that clearing
    // goods also empties the grid, tree and combo box.
    form->GoodsListCommand();
    form->RefreshGoods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* action = MenuItem(*form, QString("Сервис|Очистить|") + c.item);
        ASSERT_NE(action, nullptr);
        // Checked first so a no answer can be told apart from an already empty table.
        const int rows = Count(db, c.table);
        ASSERT_GT(rows, 0);
        {
            MessageRecorder messages;
            // The first pass answers no, and the row count must not change.
            messages.answer("Внимание!", c.question, false, MessageRecorder::Default::No);
            action->trigger();
        }
        EXPECT_EQ(Count(db, c.table), rows);
        {
            MessageRecorder messages;
            // The second pass answers yes, and a notice confirms the clearing.
            messages.answer("Внимание!", c.question, true, MessageRecorder::Default::No);
            messages.expectInfo("Информация", c.confirmation);
            action->trigger();
        }
        EXPECT_EQ(Count(db, c.table), 0);
    }
    // Goods that no longer exist do not stay on screen.
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
    // The tree and combo box are built from the goods, so they empty with them.
    EXPECT_EQ(form->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(form->ComboBox1->count(), 0);
}

// An uncommitted update from another transaction locks the sales row, so clearing the table fails
// with an error.
TEST_F(MainWindowCommandTest, AClearingTheDatabaseRefusesKeepsTheRows) {
    db.execute("insert into SALES (ID) values (1)");
    Transaction other(db);
    Query(db, "update SALES set ZCOUNT = 1 where ID = 1").execute(&other);
    MessageRecorder messages;
    messages.answer("Внимание!", "Очистить журнал продаж?", true);
    messages.expectError("Ошибка очистки");
    // MenuItem is not checked for null here; the clearing test above already asserts this path
    // exists.
    MenuItem(*form, "Сервис|Очистить|журнал продаж")->trigger();
    other.rollback();
    // A failed clearing keeps the row.
    EXPECT_EQ(Count(db, "SALES"), 1);
}

// --- Archive and web export ------------------------------------------------------------------

TEST_F(MainWindowCommandTest, ArchiveWarnsPacksTheDatabaseUnderTodaysDateAndReconnects) {
    // The clock is fixed so the archive's file name, which comes from the current day, is known in
    // advance.
    ClockOverride clock(QDateTime(QDate(2025, 3, 14), QTime(18, 30)));
    {
        MessageRecorder messages;
        // The warning comes before the work and the notice after it, each with its own title.
        messages.expectWarning("Внимание!", "Необходимо завершить работу всех сетевых\n"
                                            "пользователей перед архивацией БД!");
        messages.expectInfo("Информация", "Архивация выполнена");
        MenuItem(*form, "Сервис|Работа с БД|Архивация БД")->trigger();
    }
    // The connection is back after packing.
    EXPECT_TRUE(dm.Connected());
    // The archive is named after the day in day.month.year form under the Archive folder.
    const QString archive = dir.filePath("Archive/14.03.2025.zip");
    ASSERT_TRUE(QFile::exists(archive));
    const QString copy = dir.filePath("copy.fdb");
    // The unpacked copy is opened as a separate Database to prove it holds all five goods rows.
    UnpackFile(archive, copy);
    Database restored;
    restored.connect(copy);
    EXPECT_EQ(Count(restored, "MAINLIST"), 5);
    restored.disconnect();

    // The window goes on working on the reconnected database.
    form->GoodsListCommand();
    // The window keeps working on the reconnected database.
    EXPECT_EQ(Ids().size(), 5);
}

// Writes all stored goods regardless of the chosen warehouse; one row is deleted and one renamed
// first, so the file must show four rows and the new name.
TEST_F(MainWindowCommandTest, WebExportWritesEveryGoodsRowAsStoredIntoTheCurrentFolder) {
    db.execute("delete from MAINLIST where ID = 3");
    db.execute("update MAINLIST set ZNAME = 'Фильтр масляный Mann' where ID = 2");
    // Choosing another warehouse must not filter the export.
    ChooseWarehouse("Склад №2"); // the export ignores the warehouse list
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Список товара сохранен в папку программы");
        MenuItem(*form, "Склад|Экспорт товара|В Веб-документ")->trigger();
    }
    // Written into the test's folder, which the program uses as its own.
    QFile file(dir.filePath("Список товара.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = {"<html>",
                         "<head>",
                         "<title>Список</title>",
                         "</head>",
                         "<table border=\"1\" bordercolor=\"#000000\">",
                         "<tr>"};
    // Eighteen empty header cells, matching the eighteen cells of each data row below.
    for (int i = 0; i < 18; ++i)
        lines.append("<td><b><center></center></b></td>");
    lines.append("</tr>");
    // Expected rows in file order, each with eighteen cells.
    const QList<QStringList> rows = {
        {"BP10", "Колодки тормозные", "-", "C1", "Bosch", "-", "01.03.2025", "2", "300", "300", "0",
         "Лей", "-", "-", "Тормоза#Прочее", "-", "Склад №2", "5901234"},
        {"SP77", "Свеча зажигания", "-", "D1", "NGK", "-", "01.03.2025", "8", "40", "40", "0",
         "Лей", "-", "-", "Зажигание#Прочее", "-", "Главный склад", "-"},
        {"OC90", "Фильтр масляный", "W712,", "A1", "Knecht", "-", "01.03.2025", "5", "120", "120",
         "0", "Лей", "-", "-", "Фильтры#Масляные", "-", "Главный склад", "4009026"},
        {"W712", "Фильтр масляный Mann", "OC90,", "A2", "Mann", "-", "01.03.2025", "0", "10", "10",
         "0", "$", "-", "-", "Фильтры#Масляные", "-", "Главный склад", "-"},
    };
    for (const QStringList& row : rows) {
        lines.append("<tr>");
        for (const QString& cell : row)
            lines.append("<td>" + cell + "</td>");
        lines.append("</tr>");
    }
    lines += QStringList{"</table>", "</html>"};
    // Three leading bytes, then every line ended with CRLF, including the last one.
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toStdString());
}

TEST_F(MainWindowCommandTest, AWebExportThatCannotBeWrittenSaysSo) {
    // A folder with the file's name makes opening the file for writing fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Список товара.html"));
    MessageRecorder messages;
    messages.expectError("Ошибка", "Ошибка формирования списка товара!");
    form->WebExportCommand();
}

// --- Small commands --------------------------------------------------------------------------

TEST_F(MainWindowCommandTest, CopyCodeOfEitherGrid) {
    // PopupCopyCode1 copies the code of the goods grid's current row.
    form->GoodsListCommand();
    SelectId("4");
    form->PopupCopyCode1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BP10");
    // A cell click fills the second grid; PopupCopyCode2 copies the code of its current row.
    form->DBGrid1CellClick(SelectId("1"));
    form->PopupCopyCode2->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "W712");
}

// PlatformRecorder counts calculator launches instead of starting one; the button and the action
// both launch it.
TEST_F(MainWindowCommandTest, CalculatorOrAMessageWhenThereIsNone) {
    PlatformRecorder platform;
    form->SpeedButton13->click();
    form->ActionCalculator->trigger();
    EXPECT_EQ(platform.calculatorCount(), 2);
    // A failed launch produces the error message.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    form->SpeedButton13->click();
}

// Totals for the restored basket: two positions, 2 + 1,5 = 3,5 pieces, 240 + 60,75 = 300,75 in
// sum. Decimals use a comma.
TEST_F(MainWindowCommandTest, TheBasketPanelShowsTheRestoredBasket) {
    BasketLine oil;
    oil.code = "OC90";
    oil.count = 2;
    oil.sum = 240;
    BasketLine plug;
    plug.code = "SP77";
    plug.count = *Decimal::parse("1,5");
    plug.sum = *Decimal::parse("60,75");
    SaveBasket(dm, {oil, plug});
    form->RestoreBasket();
    EXPECT_EQ(form->Label1->text(), "Позиций: 2 шт.");
    EXPECT_EQ(form->Label4->text(), "Количество: 3,5 шт.");
    EXPECT_EQ(form->Label3->text(), "На сумму: 300,75 Лей");

    // An empty basket shows zeros without a fractional part.
    SaveBasket(dm, {});
    form->RestoreBasket();
    EXPECT_EQ(form->Label1->text(), "Позиций: 0 шт.");
    EXPECT_EQ(form->Label4->text(), "Количество: 0 шт.");
    EXPECT_EQ(form->Label3->text(), "На сумму: 0 Лей");
}

// A drop on the basket behaves like adding to the basket: nothing without a list, an error without
// stock, the add window otherwise.
TEST_F(MainWindowCommandTest, ADropOnTheBasketAddsTheCurrentRow) {
    DummyForm add;
    Forms::Add(16, &add);
    form->UpdateCommandStates();
    {
        ModalDriver driver;
        // No list loaded, so no row is current and nothing opens.
        form->BasketDrop(); // nothing listed
        EXPECT_EQ(driver.count(), 0u);
    }
    form->GoodsListCommand();
    SelectId("2");
    {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Нет товара!");
        form->BasketDrop();
    }
    SelectId("1");
    ModalDriver driver;
    form->BasketDrop();
    EXPECT_EQ(driver.count(), 1u);

    // Only a drag that comes from the goods grid is taken.
    QMimeData data;
    // Carries the grid's MIME type, but it is built by hand rather than dragged from the grid, and
    // the group box must refuse it.
    data.setData(GoodsGridModel::MimeType, "0");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->GroupBox1, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The grid model itself does produce that format. The caller owns the returned object, hence
    // the delete.
    auto* mime = form->DBGrid1->model()->mimeData({form->DBGrid1->currentIndex()});
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(GoodsGridModel::MimeType));
    delete mime;
}

// --- Exit ------------------------------------------------------------------------------------

TEST_F(MainWindowCommandTest, ClosingAsksAndTheWindowNeverClosesByItself) {
    // Closing the window, Exit and exit from the warehouse menu all ask the same question.
    const std::vector<std::function<void()>> ways = {
        [&] { EXPECT_FALSE(form->close()); },
        [&] { form->ActionExit->trigger(); },
        [&] { form->ActionExitWarehouse->trigger(); },
    };
    // Each way gets its own recorder and a no answer; the connection must survive every one.
    for (const auto& way : ways) {
        MessageRecorder messages;
        messages.answer("Выход", "Завершить работу с программой?", false,
                        MessageRecorder::Default::No);
        way();
        EXPECT_TRUE(dm.Connected());
    }
}

#ifdef Q_OS_UNIX
// Stands for whatever handled the end of the session before the window took it over.
volatile std::sig_atomic_t g_signalsSeen = 0;
// Only increments a volatile sig_atomic_t, the kind of work a signal handler may do.
void CountSignal(int) {
    g_signalsSeen = g_signalsSeen + 1;
}

// The window takes the end of the session for its shutdown while it lives; once destroyed, a
// signal must not reach a window that is gone, but whatever handled it before.
TEST_F(MainWindowCommandTest, ADestroyedWindowGivesTheEndOfTheSessionBack) {
    // Installs the counting handler on the three session-end signals and keeps the old handlers to
    // restore at the end.
    const int sessionEnd[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction counting {};
    counting.sa_handler = CountSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous[3]{};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(::sigaction(sessionEnd[i], &counting, &previous[i]), 0);

    // Showing the window replaces the counting handler on each signal.
    ShowStarted();
    for (int s : sessionEnd) {
        struct sigaction now {};
        ::sigaction(s, nullptr, &now);
        EXPECT_NE(now.sa_handler, &CountSignal) << "the shown window handles signal " << s;
    }
    // Destroying the window must put the counting handler back.
    form.reset();
    bool given = true;
    for (int s : sessionEnd) {
        struct sigaction now {};
        ::sigaction(s, nullptr, &now);
        given = given && now.sa_handler == &CountSignal;
        EXPECT_EQ(now.sa_handler, &CountSignal) << "signal " << s;
    }
    // Raising is done only when SIGTERM is restored, so the test process is not hit by another
    // handler.
    if (given) {
        g_signalsSeen = 0;
        ASSERT_EQ(::raise(SIGTERM), 0);
        // Lets any queued event handling run before the counter is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(g_signalsSeen, 1);
    }
    // Restores the handlers that were in place before the test.
    for (int i = 0; i < 3; ++i)
        ::sigaction(sessionEnd[i], &previous[i], nullptr);
}
#endif

// On yes the database is disconnected and the window hidden; close still returns false, since the
// program ends through the event loop rather than through the close.
TEST_F(MainWindowCommandTest, ExitOnYesDisconnects) {
    MessageRecorder messages;
    messages.answer("Выход", "Завершить работу с программой?", true);
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(dm.Connected());
    EXPECT_TRUE(form->isHidden());
    // The test program goes on: the queued end of the event loop is not for it.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
}

} // namespace
