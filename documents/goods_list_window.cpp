/*
 * Implements the goods list dialog. On each show the selection box is refilled from the database.
 * Both buttons run the same goods statement, built from the clerk's selection. Printing gathers
 * every row into text entries first and then gives them to the TForm65 layout for a print preview.
 * Exporting streams the rows one at a time into a spreadsheet, opening the query only when the
 * first row is asked for.
 */
#include "documents/goods_list_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_commands.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "core/windows/goods_sheet.h"
#include "documents/goods_selection_box.h"
#include "documents/list_layouts.h"
#include "report/report_preview.h"
#include "spreadsheet/sheet_export.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every query here goes through the data module's one database.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

TForm64::TForm64(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Печать списка товара");
    auto* layout = new QVBoxLayout(this);
    Selection = new GoodsSelectionBox(" Режим печати ", "Все товары выбранного склада", this);
    layout->addWidget(Selection);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    SpeedButton1 = TextButton("Печать", "Печать", this);
    SpeedButton2 = TextButton("Экспорт", "Экспорт в Ms Excel", this);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TForm64::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs after the base show, so each showing rereads the warehouses and names and
    // drops the previous choice.
    FormShow();
}

void TForm64::FormShow() {
    try {
        // A failed fill is reported, but the window stays open and focus still goes to the
        // warehouse box.
        Selection->Fill(db());
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    Selection->ComboBox1->setFocus();
}

void TForm64::SpeedButton1Click() {
    std::vector<QStringList> entries;
    try {
        // The busy cursor lives only inside the try block, so it ends before the preview opens.
        BusyCursor busy;
        const GoodsStatement statement = GoodsListStatement(Selection->Selection());
        Query q(db(), statement.sql);
        q.setParams(statement.params);
        for (q.open(); q.next();) {
            const Row& row = q.row();
            // Quantity and price are formatted with AmountToText; the other fields keep the
            // database's text.
            entries.push_back({row["ZNAME"].toText(), row["ZBRAND"].toText(), row["ZCODE"].toText(),
                               AmountToText(row["ZCOUNT"].toDecimal()),
                               AmountToText(row["ZPRODCENA"].toDecimal()),
                               row["ZODOPLATI"].toText(), row["ZAUTO"].toText()});
        }
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        // Any read error drops the whole list, so no preview is shown with partial rows.
        return;
    }
    TForm65 layout(std::move(entries));
    ShowReportPreview(layout, this);
}

void TForm64::SpeedButton2Click() {
    // Only the export checks Missing; printing runs with whatever the box currently holds.
    if (const QString missing = Selection->Missing(); !missing.isEmpty()) {
        ShowError("Ошибка", missing);
        return;
    }
    const GoodsSelection selection = Selection->Selection();
    SheetLayout layout = GoodsSheetLayout();
    layout.titles = {{0, 1, GoodsListSheetTitle(selection, Today())}};
    layout.headerRow = 1;
    const GoodsStatement statement = GoodsListStatement(selection);
    Query q(db(), statement.sql);
    q.setParams(statement.params);
    // The query opens lazily, on the first call of the row callback, so it opens only if
    // ExportSheet asks for rows. The callback returns false once the rows run out.
    bool opened = false;
    ExportSheet(
        layout,
        [&](QStringList& row) {
            if (!opened) {
                q.open();
                opened = true;
            }
            if (!q.next())
                return false;
            row = GoodsExportRow(q.row());
            return true;
        },
        "Невозможно поключиться к серверу Excel");
}
