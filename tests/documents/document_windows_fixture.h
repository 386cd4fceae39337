#pragma once

#include "clerk.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/ui/forms.h"
#include "db_fixture.h"
#include "documents/invoice_window.h"
#include "documents/return_waybill_window.h"
#include "documents/waybill_window.h"
#include "message_recorder.h"
#include "modal_driver.h"

#include <QTableWidget>
#include <memory>

// The invoice, the waybill and the return waybill on a fresh database, registered as windows 54,
// 56 and 58 with the data module connected, the settings folder the test's own and today
// 14.03.2026. Windows are worked with the clerk's clicks and keys.
class DocumentWindowsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SetSettingsFolder(dir.path());
        Forms::Clear();
        SetDocumentMode(DocumentMode::New);
        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
        invoice = std::make_unique<TForm54>();
        waybill = std::make_unique<TForm56>();
        returnWaybill = std::make_unique<TForm58>();
        Forms::Add(54, invoice.get());
        Forms::Add(56, waybill.get());
        Forms::Add(58, returnWaybill.get());
    }

    void TearDown() override {
        invoice.reset();
        waybill.reset();
        returnWaybill.reset();
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        SetDocumentMode(DocumentMode::New);
        SetSettingsFolder(QString());
        DbTest::TearDown();
    }

    // The window shown and active, as its opener leaves it.
    static void Open(QWidget* window) {
        window->show();
        Clerk::Settle();
    }

    // A line typed as the clerk types it: a click on its name cell, then each cell's text and
    // Enter, which walks on to the next column (on the waybill through its unit list).
    static void TypeLine(DocumentWindow* window, int line, const QStringList& cells) {
        Clerk::ClickCell(window->StringGrid1, line - 1, DocumentWindow::NameColumn);
        for (const QString& text : cells) {
            Clerk::Type(text);
            Clerk::Key(Qt::Key_Return);
        }
    }

    // One cell changed: a click on it, the text typed and Enter.
    static void TypeCell(DocumentWindow* window, int line, int column, const QString& text) {
        Clerk::ClickCell(window->StringGrid1, line - 1, column);
        Clerk::Type(text);
        Clerk::Key(Qt::Key_Return);
    }

    // Whether the keys go to `widget` (or to its own editor, as in a date or an editable box).
    static bool HasFocus(QWidget* widget) {
        QWidget* focus = Clerk::Focus();
        return focus == widget || widget->isAncestorOf(focus);
    }

    // The texts of a line: name to sum, and the ID.
    static QStringList Row(const DocumentWindow* window, int line) {
        QStringList cells;
        for (int column = DocumentWindow::NameColumn; column <= DocumentWindow::IdColumn; ++column)
            cells << window->CellText(line, column);
        return cells;
    }

    int StoredRows(const QString& table) {
        return int(Query(db, "select * from " + table).fetchAll().size());
    }

    ClockOverride clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    TDataModule11 dm;
    std::unique_ptr<TForm54> invoice;
    std::unique_ptr<TForm56> waybill;
    std::unique_ptr<TForm58> returnWaybill;
};
