// The main window's commands on the current goods row and on the database as a whole.
#include "main_window.h"

#include "core/base/archive.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/goods_commands.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/windows/form_mode.h"
#include "core/windows/goods_sheet.h"
#include "spreadsheet/sheet_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableView>

// --- Goods-row commands ----------------------------------------------------------------------

// A command the access level refuses does nothing however it is triggered: its menu items are
// hidden, but its key, button and double-click reach it all the same.

void TForm1::CardCommand() {
    // The permission and availability checks come before the row check, so a refused or
    // unavailable card stays silent, while an allowed card with no goods row chosen asks for one
    // before form 4 opens.
    if (!Permitted(GuardedCommand::GoodsCard) || !FormAvailable(4))
        return;
    if (!RowChosen()) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    OpenForm(4);
}

void TForm1::FullInfoCommand() {
    if (!FormAvailable(7, 1))
        return;
    if (!RowChosen()) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    // Once OpenForm returns, ShowCurrentPhoto redraws the picture of whatever goods row is current
    // then.
    OpenForm(7, 1);
    ShowCurrentPhoto();
}

void TForm1::AnalogueInfoCommand() {
    if (!FormAvailable(7, 2))
        return;
    // The analogue's own ZCODE is checked, from the current row of DBGrid2, not the goods row.
    if (Code(CurrentAnalogueRow()).isEmpty()) {
        ShowError("Ошибка", "Выберите аналог из списка!");
        return;
    }
    OpenForm(7, 2);
}

void TForm1::SellCommand() {
    if (!FormAvailable(5))
        return;
    // With no current row, or no ZCOUNT in it, Stock gives a default Decimal; a stock of 0 or -2
    // is refused here just as a positive 3 passes.
    if (Stock(CurrentGoodsRow()).sign() <= 0) {
        ShowError("Ошибка", "Нет товара!");
        return;
    }
    OpenForm(5);
}

void TForm1::AddToBasketCommand() {
    if (!FormAvailable(16))
        return;
    if (Stock(CurrentGoodsRow()).sign() <= 0) {
        ShowError("Ошибка", "Нет товара!");
        return;
    }
    OpenForm(16);
}

void TForm1::MoveCommand() {
    // Moving is guarded like the card: a refused level returns before any stock message.
    if (!Permitted(GuardedCommand::MoveGoods) || !FormAvailable(43))
        return;
    if (Stock(CurrentGoodsRow()).sign() <= 0) {
        ShowError("Ошибка", "Товара нет, перемещение запрещено!");
        return;
    }
    OpenForm(43);
}

void TForm1::OrderCommand() {
    if (!FormAvailable(25, 1))
        return;
    if (!RowChosen()) {
        ShowError("Ошибка", "Выберите товар для заказа!");
        return;
    }
    OpenForm(25, 1);
}

void TForm1::DeleteCommand() {
    if (!Permitted(GuardedCommand::DeleteGoods))
        return;
    const std::optional<Row> row = CurrentGoodsRow();
    const QString code = Code(row);
    // Code gives an empty text when there is no row, so the short-circuit keeps row from being
    // dereferenced; ID is needed because it is the key DeleteGoodsRow takes.
    if (code.isEmpty() || !row->has("ID")) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    const QString name = row->has("ZNAME") ? (*row)["ZNAME"].toText() : QString();
    // The name is lowercased into the question, so name "Болт" with code "A1" asks "Удалить болт
    // A1?".
    if (!AskYesNo("Удаление", "Удалить " + name.toLower() + " " + code + "?", false))
        return;
    try {
        DeleteGoodsRow(dm().IBDatabase1, (*row)["ID"].toInt());
    } catch (const DbError& e) {
        ShowError("Ошибка удаления товара", e.message());
        return;
    }
    // The deleted item is no longer listed, so ReopenGoods leaves no row current and empties the
    // analogues and picture.
    ReopenGoods();
}

void TForm1::CopyCodeCommand(QTableView* grid) {
    const QString code = Code(CurrentRow(grid));
    if (!code.isEmpty())
        QGuiApplication::clipboard()->setText(code);
}

void TForm1::BasketDrop() {
    // Only a chosen row is forwarded; AddToBasketCommand still refuses it when the stock is not
    // positive.
    if (!Code(CurrentGoodsRow()).isEmpty())
        AddToBasketCommand();
}

void TForm1::Image2Click() {
    if (FormAvailable(81) && !Code(CurrentGoodsRow()).isEmpty())
        OpenForm(81);
}

void TForm1::Image1Click() {
    OpenForm(14);
}

// --- Other programs --------------------------------------------------------------------------

void TForm1::CalculatorCommand() {
    StartCalculator();
}

// --- The database as a whole -----------------------------------------------------------------

void TForm1::ClearCommand(const ClearingItem& item) {
    if (!Permitted(GuardedCommand::ClearTables))
        return;
    if (!AskYesNo("Внимание!", item.question, false))
        return;
    {
        // The busy cursor lives only in this block and is restored before the error box, so
        // neither message is shown under it.
        BusyCursor busy;
        try {
            ClearTable(dm().IBDatabase1, item);
        } catch (const DbError& e) {
            busy.restore();
            ShowError("Ошибка очистки", e.message());
            return;
        }
    }
    // Rows of the goods list that no longer exist must not stay on screen to be sold.
    if (item.statement == "delete from MAINLIST") {
        ReopenGoods();
        EmptyAnalogues();
        LoadNoPhoto();
        RefreshGoods();
    }
    ShowInfo("Информация", item.confirmation);
}

void TForm1::ArchiveCommand() {
    // The warning offers no way out: archiving starts once it is closed.
    ShowWarning("Внимание!",
                "Необходимо завершить работу всех сетевых\nпользователей перед архивацией БД!");
    BusyCursor busy;
    try {
        ArchiveDatabase(dm());
    } catch (const AppError& e) {
        busy.restore();
        ShowError("Ошибка архивации", e.message());
        return;
    }
    busy.restore();
    ShowInfo("Информация", "Архивация выполнена");
}

void TForm1::SheetExportCommand() {
    GoodsSheetRows goods(dm().IBDatabase1);
    int count = -1;
    try {
        // The count is read first; a database failure here is reported with the Excel connection
        // message and nothing is exported.
        count = goods.count();
    } catch (const DbError& e) {
        ShowError("Ошибка", "Невозможно подключиться к серверу Excel\n" + e.message());
        return;
    }
    // The callback captures the local goods by reference and fills one row per call.
    ExportSheet(
        GoodsSheetLayout(), [&goods](QStringList& row) { return goods.next(row); },
        "Невозможно подключиться к серверу Excel", count);
}

void TForm1::WebExportCommand() {
    BusyCursor busy;
    bool written = false;
    try {
        written = ExportListToHtml(GoodsWebList(dm().IBDatabase1), GoodsWebFileName(), true);
    } catch (const DbError& e) {
        busy.restore();
        ShowError("Ошибка экспорта товара", e.message());
        return;
    }
    busy.restore();
    // False from ExportListToHtml without an exception means the list was not written.
    if (written)
        ShowInfo("Информация", "Список товара сохранен в папку программы");
    else
        ShowError("Ошибка", "Ошибка формирования списка товара!");
}
