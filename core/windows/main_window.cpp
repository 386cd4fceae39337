/*
 * The program's main window. It holds the goods grid and the analogue grid, which show the data
 * module's two queries through column models, along with the group tree, the filter boxes, a
 * picture, a basket drop zone and the status bar. Construction builds the controls, menus and
 * toolbar, then binds the data module if it exists. dm() binds on demand, so any later command
 * binds it too. The first showing runs the start-up and installs the session-end handler. Closing
 * is routed to ExitCommand, and Timer2 refreshes the clock and the search-index progress every
 * second.
 */
#include "main_window.h"

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/price_display.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/termination.h"
#include "core/ui/zero_stock_delegate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

const QString TForm1::Caption = QStringLiteral("Торговля и услуги v.1.0 (24.05.2025)");

namespace {

// The picture size also sets the analogue grid's minimum height and the basket box's height, so
// the lower row lines up.
constexpr int PictureWidth = 170;
constexpr int PictureHeight = 128;

// Builds a read-only, single-row-selection grid over the given model. The id and purchase-price
// columns start hidden; CheckBox1 shows and hides the purchase column in both grids.
QTableView* MakeGoodsGrid(QWidget* parent, const QString& name, const QString& hint,
                          GoodsGridModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setToolTip(hint);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list of 100 000 goods opens as fast as one of 100 only with rows of one fixed height.
    QHeaderView* rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 6 pixels.
    rows->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    rows->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setColumnHidden(GoodsIdColumn, true);
    grid->setColumnHidden(GoodsPurchaseColumn, true);
    return grid;
}

// A fixed-size framed label used as a clickable picture. Its clicks arrive through the window's
// eventFilter.
QLabel* Picture(QWidget* parent, const QString& name, const QString& hint) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(PictureWidth, PictureHeight);
    label->setFrameShape(QFrame::StyledPanel);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// The basket picture: a cart drawn once, in the colours of the window.
QPixmap BasketPixmap(const QPalette& palette) {
    // A 64×48 transparent pixmap drawn in the palette's window-text colour: a polyline for the
    // cart and two circles for the wheels.
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(
        QPen(palette.color(QPalette::WindowText), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(14, 6), QPointF(20, 32), QPointF(52, 32),
                              QPointF(58, 12), QPointF(16, 12)}));
    p.drawEllipse(QPointF(24, 40), 4, 4);
    p.drawEllipse(QPointF(48, 40), 4, 4);
    return pixmap;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TForm1");
    setWindowTitle(Caption);
    BuildControls();
    BuildMenus();
    BuildToolBar();
    // DBGrid1 exists only after BuildControls, so the saved-width store is filled with its default
    // column width here.
    widths_.fill(DBGrid1->horizontalHeader()->defaultSectionSize());
    // A grid that fails to read its next rows (a connection lost while the clerk scrolls) keeps
    // what it shows and says why; the next command connects again.
    QueryModel::setDefaultFetchFailureHandler(
        [](const DbError& e) { ShowError(QStringLiteral("Ошибка чтения данных"), e.message()); });
    // The zero-stock marking is on only when the config value "GraphNull" is "1".
    ZeroStockMark->setMarking(ReadConfig("GraphNull") == "1");
    // The data module may come after the main window in the start-up order; then the first
    // showing binds the grids.
    try {
        // A std::logic_error from binding is swallowed; FormShow calls dm(), which binds again.
        BindDataModule();
    } catch (const std::logic_error&) {
    }
    UpdateCommandStates();
    // Runs once right away so the date and time show before the first one-second tick.
    Timer2Timer();
    Timer2->start();
}

// The fetch-failure handler set in the constructor is removed as well.
TForm1::~TForm1() {
    // The handler calls back into this window; a signal after it is gone must not.
    if (terminationHandled_)
        RemoveTerminationHandler();
    QueryModel::setDefaultFetchFailureHandler({});
}

void TForm1::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // Filters: warehouse, goods name, search, scanner mode, purchase prices.
    auto* filters = new QHBoxLayout;
    layout->addLayout(filters);
    ComboBox3 = new QComboBox(central);
    ComboBox3->setObjectName("ComboBox3");
    ComboBox3->setToolTip("Список складов");
    ComboBox3->addItem("Главный склад");
    ComboBox3->setMinimumWidth(150);
    auto* names = new CommandComboBox(central);
    ComboBox1 = names;
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setToolTip("Группа запчастей");
    ComboBox1->setMinimumWidth(220);
    auto* search = new CommandComboBox(central);
    ComboBox2 = search;
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setToolTip("Поиск по базе");
    ComboBox2->setMinimumWidth(220);
    // The hint is real text, not a placeholder; FocusSearchForScanner selects it so the first
    // typed or scanned code replaces it.
    ComboBox2->setEditText("Поиск...");
    SpeedButton19 = new QToolButton(central);
    SpeedButton19->setObjectName("SpeedButton19");
    SpeedButton19->setText("Найти");
    SpeedButton19->setToolTip("Найти");
    CheckBox3 = new QCheckBox("Сканер", central);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setToolTip("Режим сканирования штрих-кодов");
    CheckBox1 = new QCheckBox("Зак.цены", central);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setToolTip("Показывать зак.цены");
    filters->addWidget(ComboBox3);
    filters->addWidget(ComboBox1, 1);
    filters->addWidget(ComboBox2, 1);
    filters->addWidget(SpeedButton19);
    filters->addWidget(CheckBox3);
    filters->addWidget(CheckBox1);

    // The side panel with the group tree, the goods grid right of it.
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    Panel1 = new QWidget(central);
    Panel1->setObjectName("Panel1");
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(Panel1);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setToolTip("Группы товаров");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView1->setUniformRowHeights(true);
    panelLayout->addWidget(TreeView1);
    // Fixed width. ApplyPanel and HidePanelCommand show or hide the panel through the config value
    // "ShowPanel".
    Panel1->setFixedWidth(220);
    body->addWidget(Panel1);

    auto* grids = new QVBoxLayout;
    body->addLayout(grids, 1);
    GoodsColumns1 = new GoodsGridModel(GoodsGridColumns(GoodsGrid::Goods), this);
    GoodsColumns2 = new GoodsGridModel(GoodsGridColumns(GoodsGrid::Analogues), this);
    DBGrid1 = MakeGoodsGrid(central, "DBGrid1", "Дв.клик-Карточка товара", GoodsColumns1);
    // Drag only, from the goods grid. eventFilter lets GroupBox1 accept a drag only from DBGrid1
    // that carries GoodsGridModel::MimeType.
    DBGrid1->setDragEnabled(true);
    DBGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    // The delegate draws the count column; its marking is switched by the "GraphNull" config
    // value.
    ZeroStockMark = new ZeroStockDelegate(GoodsCountColumn, DBGrid1);
    DBGrid1->setItemDelegateForColumn(GoodsCountColumn, ZeroStockMark);
    grids->addWidget(DBGrid1, 3);

    // Analogues, the picture and the basket zone below the goods.
    auto* lower = new QHBoxLayout;
    grids->addLayout(lower, 1);
    DBGrid2 = MakeGoodsGrid(central, "DBGrid2", "Дв.клик-Инфо товара", GoodsColumns2);
    DBGrid2->setMinimumHeight(PictureHeight);
    lower->addWidget(DBGrid2, 1);
    Image2 = Picture(central, "Image2", "Кликните чтобы увеличить");
    lower->addWidget(Image2);
    GroupBox1 = new QGroupBox(" Корзина товаров ", central);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setToolTip("Перетащите сюда нужную запчасть из списка");
    GroupBox1->setAcceptDrops(true);
    auto* basket = new QHBoxLayout(GroupBox1);
    auto* basketLabels = new QVBoxLayout;
    Label1 = new QLabel("Позиций: 0 шт.", GroupBox1);
    Label1->setObjectName("Label1");
    Label4 = new QLabel("Количество: 0 шт.", GroupBox1);
    Label4->setObjectName("Label4");
    Label3 = new QLabel("На сумму: 0 Лей", GroupBox1);
    Label3->setObjectName("Label3");
    basketLabels->addWidget(Label1);
    basketLabels->addWidget(Label4);
    basketLabels->addWidget(Label3);
    basketLabels->addStretch(1);
    basket->addLayout(basketLabels);
    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName("Image1");
    Image1->setToolTip("Перетяните сюда товар или нажмите чтобы открыть");
    Image1->setPixmap(BasketPixmap(palette()));
    Image1->setCursor(Qt::PointingHandCursor);
    basket->addWidget(Image1, 0, Qt::AlignTop);
    GroupBox1->setFixedHeight(PictureHeight);
    lower->addWidget(GroupBox1);

    // Status bar: " Статус:", access level, -, date, time.
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    // Panel 0 holds " Статус:", panel 1 the access text, panel 3 the date and panel 4 the time.
    // resizeEvent widens panel 1 with the window.
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    // Permanent and hidden until Timer2Timer sees the search index building or catching up.
    SearchIndexPanel = new QLabel(StatusBar1);
    SearchIndexPanel->setObjectName("SearchIndexPanel");
    SearchIndexPanel->hide();
    StatusBar1->addPermanentWidget(SearchIndexPanel);
    StatusPanels[0]->setText(" Статус:");
    StatusPanels[2]->setMinimumWidth(50);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1000);
    // Single-shot, 500 ms. When it fires, SaveColsWidth stores the widths; both exit paths stop it
    // early and save at once, so a pending save is not lost.
    ColsWidthTimer = new QTimer(this);
    ColsWidthTimer->setSingleShot(true);
    ColsWidthTimer->setInterval(500);
    NameTimer = new QTimer(this);
    NameTimer->setObjectName("NameTimer");
    NameTimer->setSingleShot(true);
    NameTimer->setInterval(NameTypingPause);
    // With interval 0 and no single-shot, it fires on every pass of the event loop for as long as
    // it runs.
    NamesTimer = new QTimer(this);
    NamesTimer->setObjectName("NamesTimer");
    NamesTimer->setInterval(0);

    // Wiring.
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(ColsWidthTimer, &QTimer::timeout, this, &TForm1::SaveColsWidth);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DBGrid1->setColumnHidden(GoodsPurchaseColumn, !on);
        DBGrid2->setColumnHidden(GoodsPurchaseColumn, !on);
    });
    // activated fires only on the user's choice, not on setCurrentIndex.
    connect(ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Change);
    // Only what the user does counts as a change: filling the list selects its first entry
    // without listing goods. Enter in the name list does nothing.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox1Edited);
    connect(NameTimer, &QTimer::timeout, this, &TForm1::NameTimerTimer);
    connect(NamesTimer, &QTimer::timeout, this, &TForm1::NamesTimerTimer);
    connect(names, &CommandComboBox::chosen, this, &TForm1::ComboBox1Change);
    connect(search, &CommandComboBox::chosen, this, &TForm1::SpeedButton19Click);
    connect(search, &CommandComboBox::entered, this, &TForm1::SpeedButton19Click);
    connect(SpeedButton19, &QToolButton::clicked, this, &TForm1::SpeedButton19Click);
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { FocusSearchForScanner(); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TForm1::TreeView1Click);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TForm1::OpenTreeSubgroup);
    connect(DBGrid1, &QTableView::clicked, this, &TForm1::DBGrid1CellClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm1::CardCommand);
    connect(DBGrid2, &QTableView::clicked, this, &TForm1::DBGrid2CellClick);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TForm1::AnalogueInfoCommand);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TForm1::DBGrid1TitleClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TForm1::ColumnResized);
    // These widgets' keys, mouse, hover and drag events go through eventFilter.
    for (QObject* watched : {static_cast<QObject*>(ComboBox2), static_cast<QObject*>(DBGrid1),
                             static_cast<QObject*>(Image2), static_cast<QObject*>(Image1),
                             static_cast<QObject*>(GroupBox1)})
        watched->installEventFilter(this);
    // Escape anywhere in the window runs the exit command.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TForm1::ExitCommand);
}

// Rebinds only when the registry returns a module other than the one already bound, so repeated
// calls cost a pointer compare.
void TForm1::BindDataModule() {
    TDataModule11& module = Forms::DataModule();
    if (bound_ == &module)
        return;
    bound_ = &module;
    GoodsColumns1->setSourceModel(module.IBQuery1);
    GoodsColumns2->setSourceModel(module.IBQuery2);
    InstallPriceDisplay(*module.IBQuery1, module.IBDatabase1, PriceGrid::Goods);
    InstallPriceDisplay(*module.IBQuery2, module.IBDatabase1, PriceGrid::Analogues);
}

TDataModule11& TForm1::dm() {
    BindDataModule();
    return *bound_;
}

// --- Start-up and shutdown -------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    // The shown_ guard makes the start-up run on the first showing only, not after a later hide
    // and show.
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TForm1::FormShow() {
    TDataModule11& module = dm();
    // Called before the start-up so commands reflect the state before a connection exists, and
    // again after it has run.
    UpdateCommandStates();
    if (RunStartup(*this, module) == StartupResult::Terminated) {
        hide();
        // The start-up may run before the application's event loop does; a queued exit ends the
        // loop as soon as it starts.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    UpdateCommandStates();
    // After the first connection, which loaded the engine and its own signal handling.
    InstallTerminationHandler([this] { SessionEnd(); });
    // Lets the destructor remove the handler only when one was installed.
    terminationHandled_ = true;
}

// The desktop session is ending: everything the exit command saves is saved, without asking.
void TForm1::SessionEnd() {
    if (exiting_)
        return;
    exiting_ = true;
    if (ColsWidthTimer->isActive()) {
        ColsWidthTimer->stop();
        SaveColsWidth();
    }
    RunShutdown(dm(), ShutdownKind::SessionEnd);
    hide();
    QCoreApplication::exit(0);
}

void TForm1::ExitCommand() {
    if (exiting_)
        return;
    if (ColsWidthTimer->isActive()) {
        ColsWidthTimer->stop();
        SaveColsWidth();
    }
    // When RunShutdown refuses, the window stays and exiting_ stays false, so the command can be
    // given again.
    if (!RunShutdown(dm()))
        return;
    exiting_ = true;
    hide();
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The event is ignored even when the exit goes ahead; the queued exit ends the program instead.
void TForm1::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: closing is the exit command, which ends the program.
    event->ignore();
    ExitCommand();
}

// --- StartupHost -----------------------------------------------------------------------------

void TForm1::SetAccessText(const QString& text) {
    StatusPanels[1]->setText(text);
}

// The start layout: purchase prices unchecked and hidden in both grids, a window size of 1026×596,
// saved column widths and the saved panel visibility.
void TForm1::ApplyStartLayout() {
    CheckBox1->setChecked(false);
    DBGrid1->setColumnHidden(GoodsPurchaseColumn, true);
    DBGrid2->setColumnHidden(GoodsPurchaseColumn, true);
    resize(1026, 596);
    ApplyColsWidth(DBGrid1);
    ApplyColsWidth(DBGrid2);
    ApplyPanel();
}

void TForm1::FillWarehouses(const QStringList& names) {
    // The blocker keeps filling the list from firing the box's signals. Index 0 is always "Все
    // склады"; for names {"A","B"}, A is 1 and B is 2.
    const QSignalBlocker block(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItem("Все склады");
    ComboBox3->addItems(names);
    ComboBox3->setCurrentIndex(0);
}

void TForm1::DisableCardButton() {
    // Records the lock alongside disabling the button, so code reading cardLocked_ can tell the
    // card button was turned off.
    cardLocked_ = true;
    SpeedButton3->setEnabled(false);
}

void TForm1::Maximise() {
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::LoadNoPhoto() {
    // The file path is relative. If no image loads, ShowPicture shows "нет фото".
    ShowPicture(QImage(QStringLiteral("nophoto.jpg")));
}

void TForm1::RestoreBasket() {
    // On DbError the basket labels keep their previous text.
    try {
        SetBasketSummary(SummariseBasket(LoadBasket(dm())));
    } catch (const DbError& e) {
        ShowError("Ошибка загрузки корзины", e.message());
    }
}

void TForm1::FocusSearch() {
    ComboBox2->setFocus();
}

// --- Panels and labels -----------------------------------------------------------------------

void TForm1::ApplyPanel() {
    Panel1->setVisible(ReadConfig("ShowPanel") == "1");
}

void TForm1::HidePanelCommand() {
    WriteConfig("ShowPanel", "0");
    Panel1->hide();
}

void TForm1::SetBasketSummary(const BasketSummary& summary) {
    const BasketPanelTexts texts = BasketPanelTextsOf(summary);
    Label1->setText(texts.lines);
    Label4->setText(texts.quantity);
    Label3->setText(texts.sum);
}

void TForm1::Timer2Timer() {
    const QDateTime now = Now();
    StatusPanels[3]->setText(now.date().toString("dd.MM.yyyy"));
    StatusPanels[4]->setText(now.time().toString("HH:mm:ss"));
    // Searches read every goods row until the index is ready, or wait for its catch-up: say why
    // they are slower.
    const GoodsSearchService& search = dm().SearchIndex;
    const bool building = search.building();
    const bool catchingUp = search.catchingUp();
    SearchIndexPanel->setVisible(building || catchingUp);
    if (building)
        SearchIndexPanel->setText(QStringLiteral(" Подготовка поиска: %1% ").arg(search.percent()));
    else if (catchingUp)
        SearchIndexPanel->setText(QStringLiteral(" Обновление поиска: %1% ").arg(search.percent()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Panel 1 takes the window width minus 354, never below 0; a 1026-pixel window gives it 672.
    StatusPanels[1]->setFixedWidth(qMax(0, width() - 354));
}

void TForm1::ShowPicture(const QImage& image) {
    // The unscaled image is kept in picture_. The label gets a copy scaled to fit 4 pixels inside
    // its size, keeping the aspect ratio: 166×124 for a 170×128 label.
    picture_ = image;
    if (image.isNull()) {
        Image2->setPixmap(QPixmap());
        Image2->setText("нет фото");
        return;
    }
    Image2->setPixmap(QPixmap::fromImage(image).scaled(
        Image2->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// --- Mouse and keyboard ----------------------------------------------------------------------

// A scanner types its code and Enter like a keyboard: the last search's text is selected, so the
// first code scanned replaces it instead of being appended to it.
void TForm1::FocusSearchForScanner() {
    ComboBox2->setFocus();
    ComboBox2->lineEdit()->selectAll();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the goods grid runs the delete command. The Enter event here is the mouse entering
    // the search box, not a key. A left release on either picture runs its click handler.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == DBGrid1 && key == Qt::Key_Delete) {
            DeleteCommand();
            return true;
        }
    } else if (type == QEvent::Enter && watched == ComboBox2) {
        // Ready for the scanner; a box the clerk is already typing in keeps its cursor.
        if (!ComboBox2->hasFocus())
            FocusSearchForScanner();
    } else if (type == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image2)
            Image2Click();
        else if (watched == Image1)
            Image1Click();
    } else if ((type == QEvent::DragEnter || type == QEvent::DragMove) && watched == GroupBox1) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() == DBGrid1 && drag->mimeData()->hasFormat(GoodsGridModel::MimeType))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    } else if (type == QEvent::Drop && watched == GroupBox1) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != DBGrid1)
            return true;
        drop->acceptProposedAction();
        // The drag's own event loop ends first; the window of the basket opens after it.
        QMetaObject::invokeMethod(this, &TForm1::BasketDrop, Qt::QueuedConnection);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
