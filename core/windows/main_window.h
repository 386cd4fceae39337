#pragma once

#include "core/db/database.h"
#include "core/db/row.h"
#include "core/shop/access_rights.h"
#include "core/shop/basket_summary.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_tree.h"
#include "core/startup/startup.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class GoodsGridModel;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModule11;
class ZeroStockDelegate;
struct ClearingItem;
struct GoodsStatement;

// The main window: the goods list narrowed by warehouse, goods name, group tree or search; the
// analogues and the picture of the current item; the basket drop zone; the toolbar and menus that
// open every other window; the status bar with the clock. Its first showing runs the start-up
// sequence; closing it, Esc and the exit commands run the shutdown.
//
// The window works on the data module registered with Forms (its goods queries IBQuery1 and
// IBQuery2). Other windows reach it as Forms window 1: the current goods row, reopening the goods
// list, the basket panel, the group tree and the name and warehouse lists.
class TForm1 : public QMainWindow, public StartupHost {
    Q_OBJECT
public:
    static const QString Caption; // "Торговля и услуги v.1.0 (24.05.2025)"

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Controls -------------------------------------------------------------------------------
    QToolBar* ToolBar1;
    QToolButton* SpeedButton1;  // "Обновить": refresh
    QToolButton* SpeedButton2;  // "Товар": goods receipt
    QToolButton* SpeedButton3;  // "Карточка"
    QToolButton* SpeedButton4;  // "Продать"
    QToolButton* SpeedButton5;  // "Накладные"
    QToolButton* SpeedButton6;  // "Журнал"
    QToolButton* SpeedButton7;  // "Расходы"
    QToolButton* SpeedButton8;  // "Долги"
    QToolButton* SpeedButton9;  // "Заказы"
    QToolButton* SpeedButton10; // "Остатки"
    QToolButton* SpeedButton11; // "Клиенты"
    QToolButton* SpeedButton12; // "Курс"
    QToolButton* SpeedButton13; // "Подсчет": calculator

    QCheckBox* CheckBox1;       // "Зак.цены": purchase-price column shown
    QComboBox* ComboBox3;       // warehouses, pick-only
    QComboBox* ComboBox1;       // goods names
    QComboBox* ComboBox2;       // search box with this run's history
    QToolButton* SpeedButton19; // "Найти"
    QCheckBox* CheckBox3;       // "Сканер"

    QWidget* Panel1; // side panel with the group tree
    QTreeWidget* TreeView1;
    QTableView* DBGrid1; // goods, over IBQuery1
    QTableView* DBGrid2; // analogues, over IBQuery2
    GoodsGridModel* GoodsColumns1;
    GoodsGridModel* GoodsColumns2;
    ZeroStockDelegate* ZeroStockMark;
    QLabel* Image2; // picture of the current goods item
    QGroupBox* GroupBox1;
    QLabel* Label1; // "Позиций: ..."
    QLabel* Label4; // "Количество: ..."
    QLabel* Label3; // "На сумму: ..."
    QLabel* Image1; // basket picture
    QStatusBar* StatusBar1;
    std::array<QLabel*, 5> StatusPanels; // " Статус:", access, -, date, time
    QLabel* SearchIndexPanel;            // the progress of a search index being built
    QTimer* Timer2;                      // the clock
    QTimer* ColsWidthTimer;              // writes ColsWidth once the user stops resizing columns
    QTimer* NameTimer;  // lists the typed goods name once the clerk pauses (NameTypingPause)
    QTimer* NamesTimer; // reads the rest of the goods names while the window is idle

    // --- Menus ----------------------------------------------------------------------------------
    QMenu* MenuGoods; // "Товар"
    QMenu* MenuReceipt;
    QAction* ActionReceiptManual;
    QAction* ActionReceiptExcel;
    QAction* ActionIssue;
    QAction* ActionSell;        // also in the grid's context menu
    QAction* ActionAddToBasket; // also in the grid's context menu
    QAction* ActionBasket;
    QAction* ActionCard;   // also in the grid's context menu
    QAction* ActionDelete; // also in the grid's context menu
    QAction* ActionFullInfo;
    QAction* ActionMove;
    QAction* ActionOrders;

    QMenu* MenuWarehouse; // "Склад"
    QAction* ActionStock;
    QAction* ActionGoodsList;
    QAction* ActionWarehouses;
    QMenu* MenuExport;
    QAction* ActionExportExcel;
    QAction* ActionExportWeb;
    QAction* ActionExitWarehouse;

    QMenu* MenuDocuments; // "Документы"
    QMenu* MenuJournals;
    QMenu* MenuWriteOut;

    QMenu* MenuReferences;       // "Справочники"
    QAction* ActionAssignGroups; // also in the tree's context menu

    QMenu* MenuStatistics; // "Статистика"

    QMenu* MenuService;        // "Сервис"
    QAction* ActionCalculator; // also in the grid's context menu
    QAction* ActionNotes;
    QMenu* MenuDatabase; // "Работа с БД"
    QAction* ActionArchive;
    QAction* ActionRestore;
    QMenu* MenuClear; // "Очистить"
    std::vector<QAction*> ClearActions;
    QAction* SettingsSeparator;
    QAction* ActionSettings;

    QMenu* MenuHelp; // "Помощь"
    QAction* ActionAbout;
    QAction* ActionHomePage;
    QAction* ActionExit; // "Выход" of the menu bar

    QMenu* PopupMenu1; // context menu of DBGrid1
    QMenu* PopupGoods; // its submenu "Товар"
    QAction* PopupMove;
    QAction* PopupOrder;
    QAction* PopupCopyCode1;
    QMenu* PopupMenu2; // context menu of DBGrid2
    QAction* PopupCopyCode2;
    QMenu* PopupMenu3; // context menu of TreeView1
    QAction* PopupExpand;
    QAction* PopupCollapse;
    QAction* PopupHidePanel;

    // --- StartupHost ----------------------------------------------------------------------------
    void SetAccessText(const QString& text) override;
    void ApplyStartLayout() override;
    void RefreshGoods() override;
    void FillWarehouses(const QStringList& names) override;
    void DisableCardButton() override;
    void Maximise() override;
    void LoadNoPhoto() override;
    void RestoreBasket() override;
    void FocusSearch() override;

    // --- What other windows use -----------------------------------------------------------------
    // The current row of the goods grid (of IBQuery1), and of the analogues grid.
    std::optional<Row> CurrentGoodsRow() const;
    std::optional<Row> CurrentAnalogueRow() const;
    // Closes and reopens the goods list with its statement and parameters. The current goods
    // item stays current when it is still listed; otherwise no row is current. False (after a
    // message) when the database refused.
    bool ReopenGoods();
    // Makes the first row whose ZCODE equals `code` current (fetching as far as needed).
    bool LocateGoodsCode(const QString& code);
    // Group tree and goods name list from the database; false after a message on failure.
    bool RebuildGroupTree();
    bool FillGoodsNames();
    // Closes the goods list and the analogues and shows the empty picture: after a change to
    // many goods at once (a posted receipt) the list shows nothing until the next search.
    void EmptyGoods();
    // Fills the goods list with a statement of another window (the stock view's selections):
    // the picture reset, the list on its first row, the analogues emptied. False (after a
    // message under `errorTitle`) when the database refused.
    bool FillGoods(const GoodsStatement& statement, const QString& errorTitle);
    // The side panel as ShowPanel says ("1" shown, anything else hidden).
    void ApplyPanel();
    // The basket panel's three labels.
    void SetBasketSummary(const BasketSummary& summary);
    // ColsWidth applied to a goods grid.
    void ApplyColsWidth(QTableView* grid);
    // The picture of the current goods item as shown (a null image when there is none at all).
    const QImage& Image2Picture() const { return picture_; }

    // --- Show logic and commands (public so that tests drive them like the user) ----------------
    void FormShow();
    void Timer2Timer();
    void SaveColsWidth(); // ColsWidth from the widths of DBGrid1, now
    void UpdateCommandStates();

    void ComboBox1Change();
    // Typing into the goods-name box: the list follows once the typing pauses, not every key.
    void ComboBox1Edited();
    void NameTimerTimer();                      // the pause in typing came: list the name typed
    static constexpr int NameTypingPause = 250; // ms
    void ComboBox3Change();
    void SpeedButton19Click(); // search
    // The goods whose barcode or code is the text, shown before the search of every column;
    // false when there are none.
    bool ShowExactHits(const QString& text);
    // The statement that fills the goods list with the search's result; nothing when the clerk
    // stopped a long search.
    std::optional<GoodsStatement> PlanSearch(const QString& text);
    // The goods IDs a statement gives, read on a connection of its own while the window waits
    // and the clerk may stop it: nothing when stopped, null when no such connection was had.
    using GoodsIds = std::shared_ptr<const std::vector<qint64>>;
    std::optional<GoodsIds> StoppableIds(const QString& sql, const Params& params);
    void TreeView1Click();
    void GoodsListCommand(); // "Перечень товара"
    void DBGrid1TitleClick(int column);
    // When a title click on many found goods shows the first part before sorting the rest (tests
    // make a small catalogue behave as a large one).
    void SetGoodsSortWalk(const GoodsSortWalk& walk) { goodsSortWalk_ = walk; }
    void DBGrid1CellClick(const QModelIndex& index);
    void DBGrid2CellClick();
    void Image2Click();
    void Image1Click();
    void BasketDrop();
    void HidePanelCommand();

    void CardCommand();
    void FullInfoCommand();
    void AnalogueInfoCommand(); // double-click on DBGrid2
    void SellCommand();
    void AddToBasketCommand();
    void MoveCommand();
    void OrderCommand();
    void DeleteCommand();
    void CopyCodeCommand(QTableView* grid);
    void CalculatorCommand();
    void ClearCommand(const ClearingItem& item);
    void ArchiveCommand();
    void SheetExportCommand(); // "В таблицу Ms Excel"
    void WebExportCommand();
    void ExitCommand();
    void SessionEnd(); // the desktop session ends: shutdown without questions

    // True when the grid's current row has a non-empty ZCODE.
    bool RowChosen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Focuses the search box with its text selected, for the barcode scanner.
    void FocusSearchForScanner();

    // A window command: the controls that run it and the window it opens.
    struct Command {
        int form = 0;
        int mode = -1;         // FormMode set before showing; -1 for none
        bool modeless = false; // shown without blocking the main window
        std::vector<QPointer<QObject>> controls;
        std::optional<GuardedCommand> guard; // disabled where the access level refuses it
    };
    // An item of a menu shown only where the access level allows its command.
    struct GuardedItem {
        QPointer<QAction> action;
        GuardedCommand command;
    };

    void BuildControls();
    void BuildMenus();
    void BuildToolBar();
    void BindDataModule();
    TDataModule11& dm();

    QToolButton* ToolButton(const QString& caption, const QString& hint);
    QAction* WindowAction(QMenu* menu, const QString& caption, int form, int mode = -1);
    QAction* GuardedWindowAction(QMenu* menu, const QString& caption, int form,
                                 GuardedCommand guard);
    void BindWindow(QObject* control, int form, int mode = -1, bool modeless = false,
                    std::optional<GuardedCommand> guard = std::nullopt);
    static bool FormAvailable(int form, int mode = -1);
    bool OpenForm(int form, int mode = -1);
    void BindGoodsCommand(QObject* control, int form, int mode = -1,
                          std::optional<GuardedCommand> guard = std::nullopt);
    // The access level of the session allows the command (core/shop/access_rights.h).
    static bool Permitted(GuardedCommand command);
    // Shows each guarded menu item as the access level allows; run each time a menu opens.
    void ApplyAccess();

    // Where the clerk is in the goods list: the current item's ID (empty for none) and how many
    // rows had been read.
    struct GoodsPlace {
        QString id;
        int fetched = 0;
    };
    GoodsPlace CurrentGoodsPlace() const;
    bool KeepCurrentGoods(const GoodsPlace& place); // false: no row is current

    bool FillGoods(const QString& sql, const Params* params, const QString& errorTitle,
                   bool keepCurrent, const QString& sortSql,
                   const std::shared_ptr<const std::vector<qint64>>& ids = {},
                   const std::function<bool()>& moreIds = {});
    void LoadGroupTree(); // throws DbError
    // Reads the names of a subgroup the tree left for later, when the clerk opens it.
    void OpenTreeSubgroup(QTreeWidgetItem* item);
    void ExpandWholeTree(); // "Развернуть все"
    void LoadGoodsNames();  // throws DbError
    void NamesTimerTimer();
    // The goods names are read this many at a time: the first part at start, the rest while the
    // window is idle, a part at a time.
    static constexpr int NamesPart = 400;
    void FillAnalogues(const GoodsStatement& statement, const QString& errorTitle);
    void EmptyAnalogues();
    void ShowCurrentPhoto();
    void ShowPicture(const QImage& image);
    void ColumnResized(int column, int oldSize, int newSize);
    std::optional<Row> CurrentRow(const QTableView* grid) const;
    static QString Code(const std::optional<Row>& row);
    static Decimal Stock(const std::optional<Row>& row);

    // The statement a click on a column title re-sorts while the goods list still runs
    // `goodsRunSql_` (a faster form of it); any other list re-sorts its own statement.
    QString goodsRunSql_;
    QString goodsSortSql_;
    Params goodsParams_; // of the goods list's statement
    // Every ID of a list sorted by a column title whose rest is sorted only when the grid reaches
    // it: the next title click sorts these instead of waiting for that rest.
    std::shared_ptr<const std::vector<qint64>> goodsSortedIds_;
    GoodsSortWalk goodsSortWalk_;
    // Subgroups of the tree whose names are read when opened (GoodsTreeNode::later).
    std::unordered_map<const QTreeWidgetItem*, std::vector<GoodsTreeRow>> treeLater_;
    QString namesAfter_; // the last goods name read into the name list
    TDataModule11* bound_ = nullptr;
    std::vector<Command> commands_;
    std::vector<GuardedItem> guardedItems_;
    QImage picture_;
    std::array<int, 13> widths_{}; // last known width of each goods grid column, hidden or not
    bool applyingWidths_ = false;
    bool cardLocked_ = false;
    bool shown_ = false;
    bool exiting_ = false;
    bool terminationHandled_ = false; // this window's handler takes the end of the session
};
