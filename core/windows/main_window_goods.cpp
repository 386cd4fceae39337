// The main window's goods list: the filling commands, the group tree, the analogues and the
// picture of the current item, and the column widths.
#include "main_window.h"

#include "core/base/column_widths.h"
#include "core/base/settings.h"
#include "core/shop/background_ids.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_tree.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/cancellable_wait.h"
#include "core/ui/messages.h"
#include "core/ui/zero_stock_delegate.h"
#include "core/windows/search_index_wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace {

// What kind of node a tree item is (item data of column 0).
constexpr int NodeKindRole = Qt::UserRole;

// Subgroups whose names are still to be read show the expand mark and land in `later`.
void AddTreeNodes(QTreeWidgetItem* parent, QTreeWidget* tree,
                  const std::vector<GoodsTreeNode>& nodes,
                  std::unordered_map<const QTreeWidgetItem*, std::vector<GoodsTreeRow>>& later) {
    for (const GoodsTreeNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.text);
        item->setData(0, NodeKindRole, int(node.kind));
        if (!node.later.empty()) {
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            later.emplace(item, node.later);
        }
        AddTreeNodes(item, tree, node.children, later);
    }
}

void MakeFirstRowCurrent(QTableView* grid) {
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 1));
}

} // namespace

// --- Filling ---------------------------------------------------------------------------------

bool TForm1::FillGoods(const GoodsStatement& statement, const QString& errorTitle) {
    return FillGoods(statement.sql, &statement.params, errorTitle, false,
                     statement.sortSql.isEmpty() ? statement.sql : statement.sortSql, statement.ids,
                     statement.moreIds);
}

// Every filling command: the picture back to "no photo", the goods list reopened on the new
// statement (parameters replaced, or kept when `params` is null), the column widths, the
// analogues emptied. A statement the database refuses leaves the list closed. A new list starts
// on its first row; a refill of the same list (`keepCurrent`) keeps the clerk's item.
bool TForm1::FillGoods(const QString& sql, const Params* params, const QString& errorTitle,
                       bool keepCurrent, const QString& sortSql,
                       const std::shared_ptr<const std::vector<qint64>>& ids,
                       const std::function<bool()>& moreIds) {
    BusyCursor busy;
    LoadNoPhoto();
    ZeroStockMark->setMarking(ReadConfig("GraphNull") == "1");
    QueryModel& query = *dm().IBQuery1;
    const GoodsPlace place = CurrentGoodsPlace();
    bool ok = true;
    QString failure;
    DBGrid1->setUpdatesEnabled(false);
    try {
        query.close();
        query.setSql(sql);
        query.setIdList(ids);
        if (moreIds)
            query.setIdListGrowth(moreIds);
        if (params) {
            goodsParams_ = *params;
            query.clearParams();
            for (const auto& [name, value] : *params)
                query.setParam(name, value);
        }
        query.open();
    } catch (const DbError& e) {
        query.close();
        ok = false;
        failure = e.message();
    }
    DBGrid1->setUpdatesEnabled(true);
    goodsRunSql_ = sql;
    goodsSortSql_ = sortSql;
    goodsSortedIds_.reset();
    if (ok && keepCurrent)
        KeepCurrentGoods(place);
    else if (ok)
        MakeFirstRowCurrent(DBGrid1);
    ApplyColsWidth(DBGrid1);
    if (!ok) {
        dm().IBQuery2->close();
        busy.restore();
        ShowError(errorTitle, failure);
        return false;
    }
    EmptyAnalogues();
    return true;
}

void TForm1::EmptyGoods() {
    LoadNoPhoto();
    dm().IBQuery1->close();
    ApplyColsWidth(DBGrid1);
    EmptyAnalogues();
}

void TForm1::FillAnalogues(const GoodsStatement& statement, const QString& errorTitle) {
    // "CONTAINING" reads every goods row: a second on a large catalogue.
    BusyCursor busy;
    QueryModel& query = *dm().IBQuery2;
    try {
        query.close();
        query.setSql(statement.sql);
        query.clearParams();
        for (const auto& [name, value] : statement.params)
            query.setParam(name, value);
        query.open();
    } catch (const DbError& e) {
        query.close();
        ApplyColsWidth(DBGrid2);
        busy.restore();
        ShowError(errorTitle, e.message());
        return;
    }
    MakeFirstRowCurrent(DBGrid2);
    ApplyColsWidth(DBGrid2);
}

// The analogues are emptied by closing their list rather than by a statement that matches no
// row: "CONTAINING" reads every goods row, a second of work on a large catalogue at every fill
// for an empty result.
void TForm1::EmptyAnalogues() {
    dm().IBQuery2->close();
    ApplyColsWidth(DBGrid2);
}

bool TForm1::ReopenGoods() {
    QueryModel& query = *dm().IBQuery1;
    const GoodsPlace place = CurrentGoodsPlace();
    try {
        query.close();
        query.open();
    } catch (const DbError& e) {
        query.close();
        ShowError("Ошибка открытия списка товара", e.message());
        return false;
    }
    if (!KeepCurrentGoods(place)) {
        // The analogues and picture shown were those of the item that is no longer current.
        EmptyAnalogues();
        LoadNoPhoto();
    }
    return true;
}

TForm1::GoodsPlace TForm1::CurrentGoodsPlace() const {
    const std::optional<Row> row = CurrentGoodsRow();
    GoodsPlace place;
    if (row && row->has("ID"))
        place.id = (*row)["ID"].toText();
    const QueryModel* query = GoodsColumns1->queryModel();
    place.fetched = query ? query->fetchedRows() : 0;
    return place;
}

// A refill must not move the clerk to another item: the next Delete, "Продать" or "Карточка"
// acts on the current row. The item is looked for as far as the list had been read (the clerk
// cannot have been further down), not to the end of a list of 100 000 rows. Not found, no row
// is current, so the next command asks for a choice instead of taking whatever row came first.
bool TForm1::KeepCurrentGoods(const GoodsPlace& place) {
    QueryModel& query = *dm().IBQuery1;
    const int column = query.columnIndex("ID");
    if (!place.id.isEmpty() && column >= 0) {
        for (int row = 0; row < std::max(place.fetched, 1); ++row) {
            if (row >= query.rowCount()) {
                if (!query.canFetchMore())
                    break;
                query.fetchMore();
                if (row >= query.rowCount())
                    break;
            }
            if (query.rowAt(row)[column].toText() == place.id) {
                DBGrid1->setCurrentIndex(GoodsColumns1->index(row, 1));
                DBGrid1->scrollTo(DBGrid1->currentIndex());
                return true;
            }
        }
    }
    // Set rather than left unset: a view without a current index takes its first row as current
    // when it gets the focus.
    DBGrid1->setCurrentIndex(QModelIndex());
    DBGrid1->clearSelection();
    return false;
}

bool TForm1::LocateGoodsCode(const QString& code) {
    QueryModel& query = *dm().IBQuery1;
    const int column = query.columnIndex("ZCODE");
    if (column < 0)
        return false;
    for (int row = 0;; ++row) {
        if (row >= query.rowCount()) {
            if (!query.canFetchMore())
                return false;
            query.fetchMore();
            if (row >= query.rowCount())
                return false;
        }
        if (query.rowAt(row)[column].toText() == code) {
            DBGrid1->setCurrentIndex(GoodsColumns1->index(row, 1));
            DBGrid1->scrollTo(DBGrid1->currentIndex());
            return true;
        }
    }
}

// --- The filling commands --------------------------------------------------------------------

void TForm1::ComboBox1Edited() {
    NameTimer->start();
}

void TForm1::NameTimerTimer() {
    ComboBox1Change();
}

void TForm1::ComboBox1Change() {
    // A name picked from the list (or a pause in typing) lists at once; a pending pause is done.
    NameTimer->stop();
    const QString name = ComboBox1->currentText();
    if (name.isEmpty())
        return;
    FillGoods(IndexedNameListStatement(name, ComboBox3->currentText()), "Ошибка отбора товара");
}

void TForm1::ComboBox3Change() {
    LoadNoPhoto();
}

void TForm1::SpeedButton19Click() {
    const QString text = ComboBox2->currentText();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        ComboBox2->setFocus();
        return;
    }
    if (ComboBox2->findText(text, Qt::MatchFixedString) < 0) {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->addItem(text);
        ComboBox2->setEditText(text);
    }
    const std::optional<GoodsStatement> search = PlanSearch(text);
    // Stopped by the clerk: the list stays as it was (with the exact hits, if any).
    const bool found =
        search && FillGoods(*search, "Ошибка поиска") && dm().IBQuery1->rowCount() > 0;
    if (CheckBox3->isChecked()) {
        // Ready for the next scanned code.
        ComboBox2->setEditText(QString());
        ComboBox2->setFocus();
    }
    if (search && !found && dm().IBQuery1->isOpen())
        ShowInfo("Информация", "Ничего не найдено");
}

// The workstation's search index names the goods that hold the text, in the search's order, a
// screen at a time as the grid reads them, and only those goods are read (a blank text walks the
// name index in order instead). Without the index (still being built, or a database without the log
// it follows), a scanned barcode or a typed code is on screen at once through their indexes, and
// the search of every column, which reads every goods row, runs on a connection of its own while
// the clerk may stop it. Nothing when the clerk stopped it.
std::optional<GoodsStatement> TForm1::PlanSearch(const QString& text) {
    if (!WaitForSearchIndex(this, dm().SearchIndex))
        return std::nullopt;
    {
        BusyCursor busy;
        if (GoodsSearchIndex* index = dm().SearchIndex.ready()) {
            try {
                if (std::optional<GoodsStatement> indexed =
                        StreamedSearchStatement(dm().IBDatabase1, *index, text))
                    return indexed;
                return FirstScreenSearchStatement(text);
            } catch (const DbError&) {
                // the search below then shows what the database says
            } catch (const std::runtime_error&) {
                // an unreadable index file: the search reads the goods itself
            }
        }
    }
    const bool exact = ShowExactHits(text);
    if (exact)
        DBGrid1->viewport()->repaint();
    GoodsStatement statement = SearchIdsStatement(text);
    const std::optional<GoodsIds> ids = StoppableIds(statement.sql, statement.params);
    if (!ids)
        return std::nullopt;
    if (!*ids) // no second connection: the search runs on the window's own
        return exact ? SearchStatement(text) : FirstScreenSearchStatement(text);
    statement.sql = SearchByIdsSql();
    statement.ids = *ids;
    return statement;
}

std::optional<TForm1::GoodsIds> TForm1::StoppableIds(const QString& sql, const Params& params) {
    BackgroundIds run(dm().DatabaseName(), TDataModule11::User, TDataModule11::Password, sql,
                      params);
    if (!WaitCancellable(
            this, "Поиск", "Идет поиск товара...", [&] { return run.finished(); },
            [&] { run.cancel(); }))
        return std::nullopt;
    return run.failure() ? nullptr : run.ids();
}

bool TForm1::ShowExactHits(const QString& text) {
    const GoodsStatement exact = ExactSearchStatement(text);
    try {
        Query probe(dm().IBDatabase1, exact.sql);
        probe.setParams(exact.params);
        if (!probe.first())
            return false;
    } catch (const DbError&) {
        return false; // the search itself then shows what the database says
    }
    return FillGoods(exact, "Ошибка поиска");
}

void TForm1::TreeView1Click() {
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return;
    // A group or subgroup is no goods name: it lists nothing, even when some goods item happens
    // to be named like it.
    if (item->data(0, NodeKindRole).toInt() != int(GoodsTreeNode::Kind::Name)) {
        EmptyGoods();
        return;
    }
    // The name's goods by their IDs, sorted here: the engine would sort them at full width.
    const GoodsStatement statement = TreeNameStatement(item->text(0), ComboBox3->currentText());
    std::optional<GoodsStatement> sorted;
    try {
        BusyCursor busy;
        sorted = SortedIdListStatement(dm().IBDatabase1, statement);
    } catch (const DbError&) {
        // the fill below shows what the database says
    }
    FillGoods(sorted ? *sorted : statement, "Ошибка отбора товара");
}

void TForm1::GoodsListCommand() {
    FillGoods(GoodsListStatement(ComboBox3->currentText()), "Ошибка формирования перечня товара");
}

void TForm1::DBGrid1TitleClick(int column) {
    QueryModel& query = *dm().IBQuery1;
    if (!query.isOpen())
        return;
    const bool sameList = query.sql() == goodsRunSql_;
    const std::optional<QString> sql =
        SortedSql(sameList ? goodsSortSql_ : query.sql(), GoodsColumns1->fieldName(column));
    if (!sql)
        return;
    // Only the IDs and the column are sorted, here; the grid then reads the rows by their IDs.
    // Sorted by the engine, the rows would go through temporary files at the full declared
    // width of every column they carry.
    if (sameList && query.hasIdList()) {
        std::optional<SortedGoodsIds> ids;
        std::shared_ptr<const std::vector<qint64>> found;
        try {
            BusyCursor busy;
            // The rest of a search's hits first: the list grows as the grid reads it. A list
            // sorted before has them all aside.
            found = goodsSortedIds_ ? goodsSortedIds_ : query.idList();
            if (found->empty())
                return; // nothing found, nothing to sort
            // The keys of the searched texts come from the search index when it is up to date.
            ids = SortGoodsIds(dm().IBDatabase1, *found, *sql, dm().SearchIndex.ready(),
                               goodsSortWalk_);
        } catch (const DbError& e) {
            ShowError("Ошибка сортировки", e.message());
            return;
        } catch (const std::runtime_error& e) {
            ShowError("Ошибка сортировки", QString::fromLocal8Bit(e.what()));
            return;
        }
        if (ids) {
            FillGoods(goodsRunSql_, nullptr, "Ошибка сортировки", true, *sql, ids->ids, ids->more);
            if (ids->more)
                goodsSortedIds_ = found;
            return;
        }
    } else {
        std::optional<GoodsStatement> sorted;
        try {
            BusyCursor busy;
            sorted = SortedIdListStatement(dm().IBDatabase1, {*sql, goodsParams_});
        } catch (const DbError&) {
            // the fill below shows what the database says
        }
        if (sorted) {
            FillGoods(sorted->sql, nullptr, "Ошибка сортировки", true, *sql, sorted->ids);
            return;
        }
    }
    FillGoods(*sql, nullptr, "Ошибка сортировки", true, *sql);
}

// --- Refresh and the group tree --------------------------------------------------------------

void TForm1::RefreshGoods() {
    BusyCursor busy;
    try {
        LoadGroupTree();
        LoadGoodsNames();
    } catch (const DbError& e) {
        busy.restore();
        ShowError("Ошибка обновления товаров", e.message());
    }
}

bool TForm1::RebuildGroupTree() {
    try {
        LoadGroupTree();
    } catch (const DbError& e) {
        ShowError("Ошибка обновления товаров", e.message());
        return false;
    }
    return true;
}

bool TForm1::FillGoodsNames() {
    try {
        LoadGoodsNames();
    } catch (const DbError& e) {
        ShowError("Ошибка обновления товаров", e.message());
        return false;
    }
    return true;
}

// The groups and subgroups at once; the names of a subgroup when the clerk opens it (a
// million goods have tens of thousands of names).
void TForm1::LoadGroupTree() {
    const std::vector<GoodsTreeRow> rows = ReadGroupTreeRowsLater(dm().IBDatabase1);
    TreeView1->setUpdatesEnabled(false);
    treeLater_.clear();
    TreeView1->clear();
    AddTreeNodes(nullptr, TreeView1, BuildGoodsTree(rows), treeLater_);
    TreeView1->setUpdatesEnabled(true);
}

void TForm1::OpenTreeSubgroup(QTreeWidgetItem* item) {
    const auto later = treeLater_.find(item);
    if (later == treeLater_.end())
        return;
    std::vector<GoodsTreeNode> names;
    try {
        BusyCursor busy;
        names = ReadSubgroupNames(dm().IBDatabase1, later->second);
    } catch (const DbError& e) {
        // Left closed, to be read at the next opening.
        item->setExpanded(false);
        ShowError("Ошибка обновления товаров", e.message());
        return;
    }
    treeLater_.erase(later);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    AddTreeNodes(item, TreeView1, names, treeLater_);
}

void TForm1::ExpandWholeTree() {
    BusyCursor busy;
    std::vector<QTreeWidgetItem*> pending;
    for (const auto& [item, rows] : treeLater_)
        pending.push_back(const_cast<QTreeWidgetItem*>(item));
    TreeView1->setUpdatesEnabled(false);
    for (QTreeWidgetItem* item : pending) {
        OpenTreeSubgroup(item);
        if (treeLater_.count(item))
            break; // not read: the database has said why once
    }
    TreeView1->expandAll();
    TreeView1->setUpdatesEnabled(true);
}

namespace {

void AddGoodsNames(QComboBox* list, QStringList names) {
    for (QString& name : names)
        name = GoodsNameCaption(name);
    const QSignalBlocker block(list);
    list->addItems(names);
}

} // namespace

// The first part of the names at once, the rest while the window is idle: a million goods
// have tens of thousands of names, and the clerk starts working before they are all read.
void TForm1::LoadGoodsNames() {
    NamesTimer->stop();
    const QStringList names = ReadGoodsNamesPart(dm().IBDatabase1, nullptr, NamesPart);
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
    }
    AddGoodsNames(ComboBox1, names);
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    if (!names.isEmpty())
        namesAfter_ = names.last();
    if (names.size() >= NamesPart)
        NamesTimer->start();
}

void TForm1::NamesTimerTimer() {
    if (!dm().IBDatabase1.isConnected()) {
        NamesTimer->stop(); // the next connection reads the list anew
        return;
    }
    QStringList names;
    try {
        names = ReadGoodsNamesPart(dm().IBDatabase1, &namesAfter_, NamesPart);
    } catch (const DbError& e) {
        // The list keeps what it has; "Обновить" reads it again.
        NamesTimer->stop();
        ShowError("Ошибка обновления товаров", e.message());
        return;
    }
    if (names.size() < NamesPart)
        NamesTimer->stop();
    if (names.isEmpty())
        return;
    namesAfter_ = names.last();
    AddGoodsNames(ComboBox1, names);
}

// --- The current row, analogues and picture --------------------------------------------------

std::optional<Row> TForm1::CurrentRow(const QTableView* grid) const {
    const auto* columns = static_cast<const GoodsGridModel*>(grid->model());
    const QueryModel* query = columns->queryModel();
    const QModelIndex current = grid->currentIndex();
    if (!query || !current.isValid() || current.row() >= query->fetchedRows())
        return std::nullopt;
    return query->rowAt(current.row());
}

std::optional<Row> TForm1::CurrentGoodsRow() const {
    return CurrentRow(DBGrid1);
}

std::optional<Row> TForm1::CurrentAnalogueRow() const {
    return CurrentRow(DBGrid2);
}

QString TForm1::Code(const std::optional<Row>& row) {
    return row && row->has("ZCODE") ? (*row)["ZCODE"].toText() : QString();
}

Decimal TForm1::Stock(const std::optional<Row>& row) {
    return row && row->has("ZCOUNT") ? (*row)["ZCOUNT"].toDecimal() : Decimal();
}

bool TForm1::RowChosen() const {
    return !Code(CurrentGoodsRow()).isEmpty();
}

void TForm1::DBGrid1CellClick(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const std::optional<Row> row = CurrentGoodsRow();
    const QString code = Code(row);
    if (code.isEmpty())
        return;
    const QString name = row->has("ZNAME") ? (*row)["ZNAME"].toText() : QString();
    FillAnalogues(AnaloguesStatement(code, name), "Ошибка поиска аналогов");
    ShowCurrentPhoto();
}

void TForm1::ShowCurrentPhoto() {
    const std::optional<Row> row = CurrentGoodsRow();
    QImage image;
    if (row && row->has("PHOTO1")) {
        try {
            const QByteArray bytes = (*row)["PHOTO1"].toBlob();
            if (!bytes.isEmpty())
                image.loadFromData(bytes, "JPEG");
        } catch (const DbError&) {
            // A picture that cannot be read is shown as no picture; the row itself is fine.
        }
    }
    if (image.isNull())
        LoadNoPhoto();
    else
        ShowPicture(image);
}

void TForm1::DBGrid2CellClick() {
    LoadNoPhoto();
}

// --- Column widths ---------------------------------------------------------------------------

void TForm1::ApplyColsWidth(QTableView* grid) {
    const std::vector<std::optional<int>> widths = ParseColsWidth(ReadConfig("ColsWidth"));
    const bool goods = grid == DBGrid1;
    if (goods)
        applyingWidths_ = true;
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 1; column < header->count(); ++column) {
        const size_t i = size_t(column) - 1;
        // A column the clerk never sized is as wide as its title; a hidden one keeps its width
        // for when it is shown again.
        const int width =
            i < widths.size() && widths[i]
                ? *widths[i]
                : std::max(header->sectionSize(column), header->sectionSizeHint(column));
        header->resizeSection(column, width);
        if (goods && size_t(column) < widths_.size())
            widths_[size_t(column)] = width;
    }
    if (goods)
        applyingWidths_ = false;
}

void TForm1::ColumnResized(int column, int, int newSize) {
    // Hiding a column reports it as 0 wide; its width is the one it had.
    if (applyingWidths_ || newSize <= 0 || column < 0 || column >= int(widths_.size()))
        return;
    widths_[size_t(column)] = newSize;
    ColsWidthTimer->start();
}

void TForm1::SaveColsWidth() {
    ColsWidthTimer->stop();
    std::vector<int> widths;
    for (int column = 1; column <= ColsWidthColumns; ++column)
        widths.push_back(widths_[size_t(column)]);
    WriteConfig("ColsWidth", FormatColsWidth(widths));
}
