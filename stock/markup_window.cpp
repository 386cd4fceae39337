/*
 * Runs the markup settings window: the mode, the fixed percent, the rounding switch and the three
 * lists held in CurrentMarkupLists(), which the clerk edits in place. Every list command changes
 * the shared vectors directly, and FillLists then redraws all three views from them, so row i of a
 * view is entry i of its list, which the edit and delete commands rely on. Adding and editing go
 * through the entry dialog, which gets a pointer into the shared list. Saving writes the settings
 * to config.ini first and then rewrites each table from the lists.
 */
#include "markup_window.h"

#include "core/base/settings.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "markup_entry_window.h"
#include "markup_store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QToolButton* Button(QWidget* parent, const QString& name, const QString& caption,
                    const QString& hint = {}) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QTreeWidget* ListView(QWidget* parent, const QString& name, const QString& first) {
    // Every list view has the same shape: a flat two-column list of caption and percent where one
    // row at a time can be selected, which is what the edit and delete commands work on.
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setHeaderLabels({first, QStringLiteral("Наценка %")});
    KeepColumnTitlesWhole(view->header());
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// The choices offered in the fixed-percent box; the box is editable, so any other percent can be
// typed as well.
const QStringList FixedPercents = {"1",  "2",  "3",  "5",  "7",  "10", "15", "20",  "25",  "30",
                                   "35", "40", "50", "60", "70", "80", "90", "100", "200", "300"};

} // namespace

TForm20::TForm20(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral("Автонаценка на товар"));

    ModeGroup = new QButtonGroup(this);
    const QStringList modes = {
        QStringLiteral(" Фиксированная "), QStringLiteral(" По наименованию"),
        QStringLiteral(" По производителю"), QStringLiteral(" По закупочной цене ")};
    auto* modeBox = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        RadioButtons[size_t(i)] = new QRadioButton(modes[i], this);
        RadioButtons[size_t(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // The button ids 1 to 4 are the AutonacenkaMode values, so checkedId can be written to the
        // config as it stands.
        ModeGroup->addButton(RadioButtons[size_t(i)], i + 1);
        modeBox->addWidget(RadioButtons[size_t(i)]);
    }
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems(FixedPercents);
    modeBox->addWidget(ComboBox1);
    CheckBox1 = new QCheckBox(QStringLiteral("Округление прод.цены"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    modeBox->addWidget(CheckBox1);

    GroupBox1 = new QGroupBox(QStringLiteral(" По наименованию товара "), this);
    GroupBox2 = new QGroupBox(QStringLiteral(" По производителю товара "), this);
    GroupBox3 = new QGroupBox(QStringLiteral(" По закупочной цене "), this);
    ListView1 = ListView(GroupBox1, "ListView1", QStringLiteral("Наименование"));
    ListView2 = ListView(GroupBox2, "ListView2", QStringLiteral("Производитель"));
    ListView3 = ListView(GroupBox3, "ListView3", QStringLiteral("Закуп.цена"));

    // The buttons stand two by two under their list, each as wide as its caption needs: in one
    // row, the three lists would make the window wider than the screen.
    const auto group = [](QGroupBox* box, QTreeWidget* view, std::vector<QToolButton*> buttons) {
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(view);
        auto* grid = new QGridLayout;
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // An odd count leaves the last button alone in its row, so it spans both columns: of
            // the names' five buttons, indices 0 to 3 fill rows 0 and 1 and index 4 takes row 2
            // across both; the four price buttons fill two full rows.
            const bool last = i + 1 == buttons.size() && i % 2 == 0;
            grid->addWidget(buttons[i], int(i / 2), int(i % 2), 1, last ? 2 : 1);
        }
        layout->addLayout(grid);
    };
    const auto listButtons = [](QGroupBox* box, int first, bool autoFill) {
        // Object names run on from `first`: names get SpeedButton1 to 5, brands 6 to 10 and prices
        // 11 to 14, matching the members assigned below.
        std::vector<QToolButton*> buttons = {
            Button(box, QStringLiteral("SpeedButton%1").arg(first), QStringLiteral("Добавить")),
            Button(box, QStringLiteral("SpeedButton%1").arg(first + 1), QStringLiteral("Изменить")),
            Button(box, QStringLiteral("SpeedButton%1").arg(first + 2),
                   QStringLiteral("Удалить выбранное")),
            Button(box, QStringLiteral("SpeedButton%1").arg(first + 3),
                   QStringLiteral("Очистить список"))};
        if (autoFill)
            buttons.push_back(Button(box, QStringLiteral("SpeedButton%1").arg(first + 4),
                                     QStringLiteral("Автоформирование списка")));
        return buttons;
    };
    const auto names = listButtons(GroupBox1, 1, true);
    const auto brands = listButtons(GroupBox2, 6, true);
    const auto prices = listButtons(GroupBox3, 11, false);
    SpeedButton1 = names[0], SpeedButton2 = names[1], SpeedButton3 = names[2];
    SpeedButton4 = names[3], SpeedButton5 = names[4];
    SpeedButton6 = brands[0], SpeedButton7 = brands[1], SpeedButton8 = brands[2];
    SpeedButton9 = brands[3], SpeedButton10 = brands[4];
    SpeedButton11 = prices[0], SpeedButton12 = prices[1], SpeedButton13 = prices[2];
    SpeedButton14 = prices[3];
    group(GroupBox1, ListView1, names);
    group(GroupBox2, ListView2, brands);
    group(GroupBox3, ListView3, prices);

    SpeedButton15 = Button(this, QStringLiteral("SpeedButton15"), QStringLiteral("Сохранить"),
                           QStringLiteral("Сохранить изменения"));
    SpeedButton16 = Button(this, QStringLiteral("SpeedButton16"), QStringLiteral("Калькулятор"));

    // Each list's buttons and view are wired to the same commands with the list index 0, 1 or 2
    // captured; a double click on a row does the same as "Изменить".
    const std::array<std::vector<QToolButton*>, 3> buttons = {names, brands, prices};
    const std::array<QTreeWidget*, 3> views = {ListView1, ListView2, ListView3};
    for (int list = 0; list < 3; ++list) {
        const auto& b = buttons[size_t(list)];
        connect(b[0], &QToolButton::clicked, this, [this, list] { AddCommand(list); });
        connect(b[1], &QToolButton::clicked, this, [this, list] { EditCommand(list); });
        connect(b[2], &QToolButton::clicked, this, [this, list] { DeleteCommand(list); });
        connect(b[3], &QToolButton::clicked, this, [this, list] { ClearCommand(list); });
        if (b.size() > 4)
            connect(b[4], &QToolButton::clicked, this, [this, list] { AutoFillCommand(list); });
        connect(views[size_t(list)], &QTreeWidget::itemDoubleClicked, this,
                [this, list] { EditCommand(list); });
    }
    connect(SpeedButton15, &QToolButton::clicked, this, &TForm20::SpeedButton15Click);
    connect(SpeedButton16, &QToolButton::clicked, this, &TForm20::SpeedButton16Click);

    auto* top = new QHBoxLayout;
    top->addLayout(modeBox);
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    top->addWidget(GroupBox3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SpeedButton16);
    bottom->addWidget(SpeedButton15);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void TForm20::LoadMarkup() {
    // A DbError from loading the lists is not caught here and reaches the caller before any
    // control has been set.
    LoadCurrentMarkupLists(Forms::DataModule().IBDatabase1);
    FillLists();
    const MarkupSettings settings = ReadMarkupSettings();
    // The group is made non-exclusive while the buttons are set, since an exclusive group would
    // not let the checked button be cleared; a mode outside 1 to 4 thus leaves none checked.
    ModeGroup->setExclusive(false);
    for (int i = 0; i < 4; ++i)
        RadioButtons[size_t(i)]->setChecked(settings.mode == QString::number(i + 1));
    ModeGroup->setExclusive(true);
    ComboBox1->setEditText(settings.fixedPercent);
    CheckBox1->setChecked(settings.roundPrice == QLatin1String("1"));
}

void TForm20::FillLists() {
    for (int list = 0; list < 3; ++list) {
        QTreeWidget* view = View(list);
        view->clear();
        for (const MarkupEntry& entry : Entries(list))
            view->addTopLevelItem(new QTreeWidgetItem({entry.caption, entry.percent}));
    }
}

QTreeWidget* TForm20::View(int list) const {
    // Any index other than 0 or 1 is taken as the price list, here and in Entries.
    return list == 0 ? ListView1 : list == 1 ? ListView2 : ListView3;
}

std::vector<MarkupEntry>& TForm20::Entries(int list) const {
    MarkupLists& lists = CurrentMarkupLists();
    return list == 0 ? lists.names : list == 1 ? lists.brands : lists.prices;
}

void TForm20::OpenEntry(int list, int mode, int selected) {
    auto* entry = Forms::As<TForm21>(21);
    // When Forms::As gives no entry form, the command ends without a message.
    if (!entry)
        return;
    entry->SetFormMode(mode);
    // The dialog changes the shared vector itself through this pointer; nothing is copied back
    // here.
    entry->SetTarget(&Entries(list), selected);
    ShowModal(entry);
    // The views are redrawn whether the dialog was saved or cancelled.
    FillLists();
}

void TForm20::AddCommand(int list) {
    // Add modes are odd: list 0 gives 1, list 1 gives 3, list 2 gives 5; EditCommand's 2 * list +
    // 2 gives the matching 2, 4 and 6.
    OpenEntry(list, 2 * list + 1, -1);
}

void TForm20::EditCommand(int list) {
    QTreeWidget* view = View(list);
    QTreeWidgetItem* item = view->currentItem();
    // A current item can exist without being selected, so both are required before a row counts as
    // chosen.
    if (!item || !item->isSelected()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите нужное из списка!"));
        return;
    }
    OpenEntry(list, 2 * list + 2, view->indexOfTopLevelItem(item));
}

void TForm20::DeleteCommand(int list) {
    QTreeWidget* view = View(list);
    QTreeWidgetItem* item = view->currentItem();
    if (!item || !item->isSelected()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите нужное для удаления!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Удаление"), QStringLiteral("Удалить выбранное?"), false))
        return;
    auto& entries = Entries(list);
    // The row index is the list index because FillLists adds rows in list order; the bounds check
    // keeps a mismatch from erasing out of range.
    const int index = view->indexOfTopLevelItem(item);
    if (index >= 0 && index < int(entries.size()))
        entries.erase(entries.begin() + index);
    FillLists();
}

void TForm20::ClearCommand(int list) {
    const QString text =
        list == 2 ? QStringLiteral("Очистить список?") : QStringLiteral("Очистить список товаров?");
    if (!AskYesNo(QStringLiteral("Очистка"), text, false))
        return;
    Entries(list).clear();
    FillLists();
}

void TForm20::AutoFillCommand(int list) {
    // The price list has no auto-fill and returns without asking; the other two lists ask first.
    if (list == 2 || !AskYesNo(QStringLiteral("Запрос"),
                               QStringLiteral("Выполнить автоформирование списка товаров?"), false))
        return;
    const QString sql =
        list == 0 ? QStringLiteral("select distinct upper(ZNAME) as ZNAME from MAINLIST order by "
                                   "upper(ZNAME)")
                  : QStringLiteral("select distinct upper(ZBRAND) as ZBRAND from MAINLIST order by "
                                   "upper(ZBRAND)");
    const QString column = list == 0 ? QStringLiteral("ZNAME") : QStringLiteral("ZBRAND");
    std::vector<MarkupEntry> entries;
    try {
        // The busy cursor lives only inside the try block, so it is gone before the error message
        // is shown.
        BusyCursor cursor;
        Query q(Forms::DataModule().IBDatabase1, sql);
        for (const Row& row : q.fetchAll())
            entries.push_back({row[column].toText(), QStringLiteral("0")});
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка чтения данных"), e.message());
        return;
    }
    // The list is replaced only after the whole query has succeeded; on an error it keeps its
    // entries.
    Entries(list) = std::move(entries);
    FillLists();
}

void TForm20::SpeedButton15Click() {
    if (!AskYesNo(QStringLiteral("Сохранение"), QStringLiteral("Сохранить изменения?"), false))
        return;
    BusyCursor cursor;
    const int mode = ModeGroup->checkedId();
    // The three writes stop at the first failure, so no later key is written once an earlier one
    // fails; a mode with no radio button checked is written as the empty text.
    const bool written =
        WriteConfig(QStringLiteral("Autonacenka"), ComboBox1->currentText()) &&
        WriteConfig(QStringLiteral("AutonacenkaMode"), mode > 0 ? QString::number(mode) : "") &&
        WriteConfig(QStringLiteral("RoundPrice"), CheckBox1->isChecked() ? "1" : "0");
    if (!written) {
        // The busy cursor is put back before each message so the error box does not show the wait
        // cursor.
        cursor.restore();
        ShowError(QStringLiteral("Ошибка сохранения"),
                  QStringLiteral("Не удалось записать настройки в файл %1").arg(ConfigFileName()));
        return;
    }
    // The settings are already written at this point, so a failing table does not undo them.
    bool failed = false;
    Database& db = Forms::DataModule().IBDatabase1;
    const MarkupLists& lists = CurrentMarkupLists();
    // The tables are saved one by one, each in its own transaction; a failing table is reported
    // and the loop goes on with the next.
    const std::array<std::pair<MarkupTable, const std::vector<MarkupEntry>*>, 3> tables = {
        {{MarkupTable::Names, &lists.names},
         {MarkupTable::Brands, &lists.brands},
         {MarkupTable::Prices, &lists.prices}}};
    for (const auto& [table, entries] : tables) {
        try {
            SaveMarkupTable(db, table, *entries);
        } catch (const DbError& e) {
            cursor.restore();
            ShowError(MarkupSaveErrorCaption(table), e.message());
            failed = true;
        }
    }
    cursor.restore();
    // A failed table still holds its old entries; the window stays open with the lists, so the
    // clerk can correct the entry and save again.
    if (!failed)
        accept();
}

void TForm20::SpeedButton16Click() {
    // The calculator is started through the platform layer; a false result means it could not be
    // opened.
    if (!CurrentPlatform().OpenCalculator())
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Калькулятор не найден!"));
}
