// The main window's toolbar, menus and context menus, and which of their commands can run.
#include "main_window.h"

#include "core/base/settings.h"
#include "core/shop/goods_commands.h"
#include "core/shop/session.h"
#include "core/ui/forms.h"
#include "core/ui/modal.h"
#include "core/windows/form_mode.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Switches enabled state for the two kinds of control that command entries hold: a QAction or a
// QWidget. qobject_cast picks the matching type; an object that is neither is left as it is.
void SetEnabled(QObject* control, bool on) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setEnabled(on);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setEnabled(on);
}

// Connects the slot to whatever signal the control fires when used: triggered for a QAction,
// clicked for a button. Any other object gets no connection and no error. Passing context makes Qt
// drop the connection when that object is destroyed.
template <class Slot> void OnTrigger(QObject* control, QObject* context, Slot slot) {
    if (auto* action = qobject_cast<QAction*>(control))
        QObject::connect(action, &QAction::triggered, context, slot);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, context, slot);
}

} // namespace

// Reads the session's access level on every call rather than caching it, so a change of level is
// seen at the next check.
bool TForm1::Permitted(GuardedCommand command) {
    return Allowed(command, Session::AccessLevel());
}

// Drives visibility, whereas UpdateCommandStates drives enabled state. A guarded item the level
// does not allow is hidden rather than greyed out. A QAction is hidden in every menu or toolbar it
// was added to.
void TForm1::ApplyAccess() {
    for (const GuardedItem& item : guardedItems_)
        if (item.action)
            item.action->setVisible(Permitted(item.command));
}

// A negative mode means the command needs no mode. Otherwise the window must also expose a
// FormMode. For example, form 70 with mode 1 counts as available only if Forms::Get(70) is
// non-null and FormModeOf returns non-null for it.
bool TForm1::FormAvailable(int form, int mode) {
    QWidget* window = Forms::Get(form);
    return window && (mode < 0 || FormModeOf(window));
}

// Returns false without showing anything when the form is missing, or when a mode is asked for
// that the window cannot take.
bool TForm1::OpenForm(int form, int mode) {
    QWidget* window = Forms::Get(form);
    if (!window)
        return false;
    if (mode >= 0) {
        FormMode* modes = FormModeOf(window);
        if (!modes)
            return false;
        // The mode is set before the window is shown, so the modal window opens already in that
        // mode.
        modes->SetFormMode(mode);
    }
    ShowModal(window);
    return true;
}

void TForm1::BindGoodsCommand(QObject* control, int form, int mode,
                              std::optional<GuardedCommand> guard) {
    // Only records the command, so UpdateCommandStates can enable or disable the control. No
    // trigger is connected here; callers wire the control to their own slot separately.
    commands_.push_back({form, mode, false, {control}, guard});
}

void TForm1::BindWindow(QObject* control, int form, int mode, bool modeless,
                        std::optional<GuardedCommand> guard) {
    // Every bound control is recorded for enable-state updates before its trigger is wired.
    commands_.push_back({form, mode, modeless, {control}, guard});
    if (guard) {
        // With a guard, the form always opens modally through OpenForm, and the modeless flag is
        // ignored. The guard is checked again at trigger time, so a control still enabled since
        // the last refresh cannot open the form once the level no longer allows it.
        OnTrigger(control, this, [this, form, mode, guard] {
            if (Permitted(*guard))
                OpenForm(form, mode);
        });
    } else if (modeless) {
        // The modeless path ignores mode and never calls OpenForm. raise and activateWindow bring
        // a window that is already open to the front instead of leaving it behind others.
        OnTrigger(control, this, [form] {
            if (QWidget* window = Forms::Get(form)) {
                window->show();
                window->raise();
                window->activateWindow();
            }
        });
    } else {
        OnTrigger(control, this, [this, form, mode] { OpenForm(form, mode); });
    }
}

// Creates an unguarded menu entry that opens the form. The action is returned so callers can keep
// it for reuse in another menu, or drop it.
QAction* TForm1::WindowAction(QMenu* menu, const QString& caption, int form, int mode) {
    QAction* action = menu->addAction(caption);
    BindWindow(action, form, mode);
    return action;
}

// The action is registered twice: in commands_ through BindWindow for enabled state, and in
// guardedItems_ for visibility. It is therefore both disabled and hidden when the guard fails.
QAction* TForm1::GuardedWindowAction(QMenu* menu, const QString& caption, int form,
                                     GuardedCommand guard) {
    QAction* action = menu->addAction(caption);
    BindWindow(action, form, -1, false, guard);
    guardedItems_.push_back({action, guard});
    return action;
}

// A command is enabled only if its form is available in the requested mode and its guard, if any,
// allows the current level. For example, the card button, bound to form 4 and guarded by
// GoodsCard, is off if form 4 is missing or GoodsCard is refused. Controls that have been deleted
// are skipped through their QPointer.
void TForm1::UpdateCommandStates() {
    for (const Command& command : commands_) {
        const bool on = FormAvailable(command.form, command.mode) &&
                        (!command.guard || Permitted(*command.guard));
        for (const QPointer<QObject>& control : command.controls)
            if (control)
                SetEnabled(control, on);
    }
    // This runs after the loop so that it overrides the enable the loop may have just given the
    // card button. Only the toolbar button is affected; ActionCard follows its command entry
    // alone.
    if (cardLocked_)
        SpeedButton3->setEnabled(false);
}

QToolButton* TForm1::ToolButton(const QString& caption, const QString& hint) {
    auto* button = new QToolButton(ToolBar1);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    ToolBar1->addWidget(button);
    return button;
}

void TForm1::BuildToolBar() {
    // Each button below is created, placed in order and either wired to its own slot or bound to a
    // form number.
    ToolBar1 = addToolBar("Панель инструментов");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Disabling the toggle action stops the user from hiding the fixed toolbar through the main
    // window's context menu.
    ToolBar1->toggleViewAction()->setEnabled(false);

    SpeedButton1 = ToolButton("Обновить", "Обновить товары");
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::RefreshGoods);
    SpeedButton2 = ToolButton("Товар", "Приход/расход товара");
    BindWindow(SpeedButton2, 2);
    SpeedButton3 = ToolButton("Карточка", "Карточка товара");
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::CardCommand);
    // The card button runs CardCommand when clicked. The command entry only governs its enabled
    // state from form 4 and the GoodsCard guard.
    BindGoodsCommand(SpeedButton3, 4, -1, GuardedCommand::GoodsCard);
    SpeedButton4 = ToolButton("Продать", "Продать товар - F5");
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SellCommand);
    BindGoodsCommand(SpeedButton4, 5);
    ToolBar1->addSeparator();
    SpeedButton5 = ToolButton("Накладные", "Приходный накладные");
    BindWindow(SpeedButton5, 9);
    SpeedButton6 = ToolButton("Журнал", "Продажи");
    BindWindow(SpeedButton6, 10);
    SpeedButton7 = ToolButton("Расходы", "Просмотр расходов");
    BindWindow(SpeedButton7, 35);
    SpeedButton8 = ToolButton("Долги", "Список задолженностей");
    BindWindow(SpeedButton8, 22);
    SpeedButton9 = ToolButton("Заказы", "Список заказов");
    BindWindow(SpeedButton9, 12);
    SpeedButton10 = ToolButton("Остатки", "Просмотр остатков");
    BindWindow(SpeedButton10, 31);
    SpeedButton11 = ToolButton("Клиенты", "Справочник клиентов");
    BindWindow(SpeedButton11, 33);
    SpeedButton12 = ToolButton("Курс", "Курс валют");
    BindWindow(SpeedButton12, 96);
    ToolBar1->addSeparator();
    SpeedButton13 = ToolButton("Подсчет", "Калькулятор");
    connect(SpeedButton13, &QToolButton::clicked, this, &TForm1::CalculatorCommand);

    const std::array buttons = {SpeedButton1, SpeedButton2,  SpeedButton3,  SpeedButton4,
                                SpeedButton5, SpeedButton6,  SpeedButton7,  SpeedButton8,
                                SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12,
                                SpeedButton13};
    // Names run from SpeedButton1 to SpeedButton13: index 0 gets the name SpeedButton1, matching
    // the member each button is stored in.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setObjectName(QString("SpeedButton%1").arg(i + 1));
}

void TForm1::BuildMenus() {
    QMenuBar* bar = menuBar();

    // "Товар"
    MenuGoods = bar->addMenu("Товар");
    MenuReceipt = MenuGoods->addMenu("Приход");
    ActionReceiptManual = MenuReceipt->addAction("Вручную");
    // Bound as modeless with no guard, so triggering shows form 2 without blocking and brings it
    // to the front if it is already open.
    BindWindow(ActionReceiptManual, 2, -1, true);
    ActionReceiptExcel = WindowAction(MenuReceipt, "Из Ms Excel", 8);
    ActionIssue = WindowAction(MenuGoods, "Расход товара", 83);
    MenuGoods->addSeparator();
    ActionSell = MenuGoods->addAction("Продать");
    // Because the F5 shortcut sits on the action, it keeps working wherever the action is shared,
    // including the grid's context menu.
    ActionSell->setShortcut(Qt::Key_F5);
    connect(ActionSell, &QAction::triggered, this, &TForm1::SellCommand);
    BindGoodsCommand(ActionSell, 5);
    ActionAddToBasket = MenuGoods->addAction("Добавить в корзину");
    ActionAddToBasket->setShortcut(Qt::Key_F7);
    connect(ActionAddToBasket, &QAction::triggered, this, &TForm1::AddToBasketCommand);
    BindGoodsCommand(ActionAddToBasket, 16);
    ActionBasket = WindowAction(MenuGoods, "Корзина товаров", 14);
    MenuGoods->addSeparator();
    ActionCard = MenuGoods->addAction("Карточка");
    connect(ActionCard, &QAction::triggered, this, &TForm1::CardCommand);
    BindGoodsCommand(ActionCard, 4, -1, GuardedCommand::GoodsCard);
    // ActionCard is also registered for visibility, so a refused GoodsCard hides it in this menu
    // and in the goods context menu, which reuses the same action.
    guardedItems_.push_back({ActionCard, GuardedCommand::GoodsCard});
    ActionFullInfo = MenuGoods->addAction("Полная информация");
    connect(ActionFullInfo, &QAction::triggered, this, &TForm1::FullInfoCommand);
    BindGoodsCommand(ActionFullInfo, 7, 1);
    ActionMove = MenuGoods->addAction("Переместить на склад");
    connect(ActionMove, &QAction::triggered, this, &TForm1::MoveCommand);
    BindGoodsCommand(ActionMove, 43, -1, GuardedCommand::MoveGoods);
    guardedItems_.push_back({ActionMove, GuardedCommand::MoveGoods});
    ActionOrders = WindowAction(MenuGoods, "Заказы", 12);
    MenuGoods->addSeparator();
    ActionDelete = MenuGoods->addAction("Удалить");
    connect(ActionDelete, &QAction::triggered, this, &TForm1::DeleteCommand);
    // Delete has no command entry, so its enabled state is never changed; only its visibility
    // follows DeleteGoods.
    guardedItems_.push_back({ActionDelete, GuardedCommand::DeleteGoods});
    // This menu holds guarded items, so opening it refreshes both enabled state and visibility.
    connect(MenuGoods, &QMenu::aboutToShow, this, [this] {
        UpdateCommandStates();
        ApplyAccess();
    });

    // "Склад"
    MenuWarehouse = bar->addMenu("Склад");
    ActionStock = WindowAction(MenuWarehouse, "Остатки товара", 31);
    ActionGoodsList = MenuWarehouse->addAction("Перечень товара");
    connect(ActionGoodsList, &QAction::triggered, this, &TForm1::GoodsListCommand);
    ActionWarehouses = WindowAction(MenuWarehouse, "Список складов", 41);
    MenuExport = MenuWarehouse->addMenu("Экспорт товара");
    ActionExportExcel = MenuExport->addAction("В таблицу Ms Excel");
    connect(ActionExportExcel, &QAction::triggered, this, &TForm1::SheetExportCommand);
    ActionExportWeb = MenuExport->addAction("В Веб-документ");
    connect(ActionExportWeb, &QAction::triggered, this, &TForm1::WebExportCommand);
    MenuWarehouse->addSeparator();
    ActionExitWarehouse = MenuWarehouse->addAction("Выход");
    connect(ActionExitWarehouse, &QAction::triggered, this, &TForm1::ExitCommand);
    // This menu has no guarded items, so only enabled state is refreshed when it opens.
    connect(MenuWarehouse, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);

    // "Документы"
    MenuDocuments = bar->addMenu("Документы");
    WindowAction(MenuDocuments, "Прих.накладные", 9);
    MenuJournals = MenuDocuments->addMenu("Журнал");
    WindowAction(MenuJournals, "продаж товара", 10);
    WindowAction(MenuJournals, "перемещений/возвратов", 15);
    WindowAction(MenuJournals, "выписок", 53);
    WindowAction(MenuDocuments, "Расходы", 35);
    WindowAction(MenuDocuments, "Долги", 22);
    MenuWriteOut = MenuDocuments->addMenu("Выписать");
    WindowAction(MenuWriteOut, "товарную накладную", 58);
    WindowAction(MenuWriteOut, "товарный чек", 62);
    WindowAction(MenuWriteOut, "счет-фактуру", 54);
    WindowAction(MenuWriteOut, "кассовый ордер", 60);
    MenuDocuments->addSeparator();
    WindowAction(MenuDocuments, "Печать списка товара", 64);
    WindowAction(MenuDocuments, "Прайс товара", 66);
    WindowAction(MenuDocuments, "Ценники", 68);
    connect(MenuDocuments, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);

    // "Справочники"
    MenuReferences = bar->addMenu("Справочники");
    WindowAction(MenuReferences, "Клиенты", 33);
    WindowAction(MenuReferences, "Поставщики", 72);
    WindowAction(MenuReferences, "Продавцы", 73);
    MenuReferences->addSeparator();
    // These entries open the same form 70 in different modes. Each stays disabled unless form 70
    // exposes a FormMode.
    WindowAction(MenuReferences, "Наименования", 70, 1);
    WindowAction(MenuReferences, "Производители", 70, 2);
    WindowAction(MenuReferences, "Группы/подгруппы", 70, 6);
    // Kept in a member because the group tree's context menu reuses this action.
    ActionAssignGroups = WindowAction(MenuReferences, "Назначение групп/подгрупп", 88);
    WindowAction(MenuReferences, "Назначение категорий", 39);
    WindowAction(MenuReferences, "Статьи расходов", 70, 4);
    WindowAction(MenuReferences, "Формы оплаты", 70, 5);
    MenuReferences->addSeparator();
    WindowAction(MenuReferences, "Автонаценка товара", 20);
    connect(MenuReferences, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);

    // "Статистика"
    MenuStatistics = bar->addMenu("Статистика");
    QMenu* year = MenuStatistics->addMenu("Анализ за год");
    WindowAction(year, "Закупки", 46);
    WindowAction(year, "Продажи", 47);
    WindowAction(MenuStatistics, "Рейтинг продаж", 49);
    WindowAction(MenuStatistics, "За период", 48);
    WindowAction(MenuStatistics, "Текущая", 51);
    WindowAction(MenuStatistics, "За день", 52);
    connect(MenuStatistics, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);

    // "Сервис"
    MenuService = bar->addMenu("Сервис");
    ActionCalculator = MenuService->addAction("Калькулятор");
    connect(ActionCalculator, &QAction::triggered, this, &TForm1::CalculatorCommand);
    ActionNotes = WindowAction(MenuService, "Заметки", 77);
    MenuDatabase = MenuService->addMenu("Работа с БД");
    ActionArchive = MenuDatabase->addAction("Архивация БД");
    connect(ActionArchive, &QAction::triggered, this, &TForm1::ArchiveCommand);
    // Restore is guarded, and it also disappears with the whole database submenu on a client
    // workstation.
    ActionRestore =
        GuardedWindowAction(MenuDatabase, "Восстановление БД", 27, GuardedCommand::RestoreDatabase);
    MenuClear = MenuService->addMenu("Очистить");
    // Hiding the submenu's own menu action hides the entire clearing submenu when ClearTables is
    // refused.
    guardedItems_.push_back({MenuClear->menuAction(), GuardedCommand::ClearTables});
    for (const ClearingItem& item : ClearingItems()) {
        QAction* action = MenuClear->addAction(item.caption);
        // Each generated entry passes its own item to ClearCommand. The actions are collected in
        // ClearActions.
        connect(action, &QAction::triggered, this, [this, &item] { ClearCommand(item); });
        ClearActions.push_back(action);
    }
    SettingsSeparator = MenuService->addSeparator();
    // The separator shares the Settings guard, so it is hidden together with the settings entry
    // and leaves no stray divider.
    guardedItems_.push_back({SettingsSeparator, GuardedCommand::Settings});
    ActionSettings = GuardedWindowAction(MenuService, "Настройки", 80, GuardedCommand::Settings);
    // The network-mode check is made each time the menu opens, so the configured value is read
    // fresh at every opening.
    connect(MenuService, &QMenu::aboutToShow, this, [this] {
        UpdateCommandStates();
        ApplyAccess();
        // A client workstation has no database file of its own to archive or restore.
        MenuDatabase->menuAction()->setVisible(ReadConfig("NetMode") != "Client");
    });

    // "Помощь"
    MenuHelp = bar->addMenu("Помощь");
    // QMenu shows action tooltips only when this is turned on, which the home page entry relies
    // on.
    MenuHelp->setToolTipsVisible(true);
    ActionAbout = WindowAction(MenuHelp, "О программе...", 79);
    ActionHomePage = MenuHelp->addAction("Дом.страница");
    ActionHomePage->setToolTip("Домашняя страница программы не задана");
    // The home page entry stays disabled; its tooltip is the only feedback the user gets.
    ActionHomePage->setEnabled(false);
    connect(MenuHelp, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);

    // Added straight to the menu bar, so clicking it runs ExitCommand without opening a drop-down.
    ActionExit = bar->addAction("Выход");
    connect(ActionExit, &QAction::triggered, this, &TForm1::ExitCommand);

    // Context menu of the goods grid.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupGoods = PopupMenu1->addMenu("Товар");
    // The submenu reuses existing actions, so their shortcuts, enabled state and visibility are
    // shared with the main menu.
    PopupGoods->addAction(ActionSell);
    PopupGoods->addAction(ActionAddToBasket);
    PopupMove = PopupGoods->addAction("Переместить");
    connect(PopupMove, &QAction::triggered, this, &TForm1::MoveCommand);
    BindGoodsCommand(PopupMove, 43, -1, GuardedCommand::MoveGoods);
    guardedItems_.push_back({PopupMove, GuardedCommand::MoveGoods});
    PopupOrder = PopupGoods->addAction("Заказать");
    connect(PopupOrder, &QAction::triggered, this, &TForm1::OrderCommand);
    BindGoodsCommand(PopupOrder, 25, 1);
    PopupGoods->addAction(ActionDelete);
    PopupGoods->addAction(ActionCard);
    // Opening the goods submenu refreshes state just as the main goods menu does, because it holds
    // guarded shared actions.
    connect(PopupGoods, &QMenu::aboutToShow, this, [this] {
        UpdateCommandStates();
        ApplyAccess();
    });
    PopupCopyCode1 = PopupMenu1->addAction("Копировать артикул");
    // Both grids share CopyCodeCommand; the grid passed in selects which view the code is taken
    // from.
    connect(PopupCopyCode1, &QAction::triggered, this, [this] { CopyCodeCommand(DBGrid1); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionCalculator);
    // For a scroll area, the requested position is in viewport coordinates, so it is mapped
    // through the viewport to place the popup under the cursor.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // Context menu of the analogues grid.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupCopyCode2 = PopupMenu2->addAction("Копировать артикул");
    connect(PopupCopyCode2, &QAction::triggered, this, [this] { CopyCodeCommand(DBGrid2); });
    connect(DBGrid2, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });

    // Context menu of the group tree.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    PopupMenu3->addAction(ActionAssignGroups);
    PopupExpand = PopupMenu3->addAction("Развернуть все");
    connect(PopupExpand, &QAction::triggered, this, &TForm1::ExpandWholeTree);
    PopupCollapse = PopupMenu3->addAction("Свернуть все");
    // Collapse goes straight to the tree's own slot, while expand goes through ExpandWholeTree on
    // the form.
    connect(PopupCollapse, &QAction::triggered, TreeView1, &QTreeWidget::collapseAll);
    PopupHidePanel = PopupMenu3->addAction("Убрать панель");
    connect(PopupHidePanel, &QAction::triggered, this, &TForm1::HidePanelCommand);
    // The refresh on opening keeps the reused group-assignment action enabled only while form 88
    // is available.
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TForm1::UpdateCommandStates);
    connect(TreeView1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu3->popup(TreeView1->viewport()->mapToGlobal(at));
    });
}
