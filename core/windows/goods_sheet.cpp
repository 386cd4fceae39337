/*
 * Supplies the export sheet's layout and its rows. count runs a separate count query for the
 * progress figure. next opens a query over all MAINLIST rows, sorted by upper-cased name, on its
 * first call, and turns each row into text cells with GoodsExportRow. The open query lives in
 * State behind a pointer, so constructing the source runs no query.
 */
#include "goods_sheet.h"

#include "core/db/query.h"
#include "core/shop/goods_commands.h"

struct GoodsSheetRows::State {
    // The query opens in the constructor. If opening throws DbError, make_unique throws too and
    // state_ stays empty, so the next call tries again.
    explicit State(Database& db) : query(db, "select * from MAINLIST order by upper(ZNAME)") {
        query.open();
    }
    Query query;
};

SheetLayout GoodsSheetLayout() {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Список товара";
    // In the order of GoodsExportFields(): ZCODE ... ZSHTRIHCODE.
    layout.columns = {
        {"Код товара", 25, text},    {"Наименование", 30, text},  {"Аналоги", 30, text},
        {"Автомобиль", 35, text},    {"Производитель", 35, text}, {"Поставщик", 48, text},
        {"Дата поставки", 14, text}, {"Количество", 13, number},  {"Зак.цена", 10, number},
        {"Прод.цена", 10, number},   {"Зак.сумма", 10, number},   {"Валюта", 10, text},
        {"Примечание", 13, text},    {"Фото", 20, text},          {"Имена файлов", 20, text},
        {"№ прих.накл.", 20, text},  {"Склад", 20, text},         {"Штрихкод", 12, text},
    };
    return layout;
}

GoodsSheetRows::GoodsSheetRows(Database& db) : db_(db) {}

GoodsSheetRows::~GoodsSheetRows() = default;

int GoodsSheetRows::count() {
    Query q(db_, "select count(*) from MAINLIST");
    const std::optional<Row> row = q.first();
    // Gives 0 when the count query returns no row.
    return row ? int((*row)[0].toInt()) : 0;
}

bool GoodsSheetRows::next(QStringList& row) {
    if (!state_)
        state_ = std::make_unique<State>(db_);
    // Gives false once the query has no more rows, which ends the writer's pull.
    if (!state_->query.next())
        return false;
    row = GoodsExportRow(state_->query.row());
    return true;
}
