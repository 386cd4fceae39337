#pragma once

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/ui/forms.h"
#include "db_fixture.h"
#include "documents/sales_receipt_window.h"
#include "message_recorder.h"
#include "modal_driver.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

// The sales receipt window on a fresh database, registered as window 62 with the data module
// connected, the settings folder the test's own and today 14.03.2026.
class SalesReceiptWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SetSettingsFolder(dir.path());
        Forms::Clear();
        SetDocumentMode(DocumentMode::New);
        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
        form = std::make_unique<TForm62>();
        Forms::Add(62, form.get());
    }

    void TearDown() override {
        form.reset();
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        SetDocumentMode(DocumentMode::New);
        SetSettingsFolder(QString());
        DbTest::TearDown();
    }

    // Types `text` into a cell key by key, as the clerk does, and ends the edit with Enter.
    void Type(int line, int column, const QString& text) {
        QTableWidget* grid = form->StringGrid1;
        grid->setCurrentCell(line - 1, column);
        const QModelIndex index = grid->model()->index(line - 1, column);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // A line typed into the grid: name, article, unit, quantity, price.
    void TypeLine(int line, const QString& name, const QString& code, const QString& count,
                  const QString& price) {
        Type(line, TForm62::NameColumn, name);
        Type(line, TForm62::CodeColumn, code);
        Type(line, TForm62::UnitColumn, "шт.");
        Type(line, TForm62::CountColumn, count);
        Type(line, TForm62::PriceColumn, price);
    }

    QStringList Row(int line) const {
        QStringList cells;
        for (int column = TForm62::NameColumn; column <= TForm62::IdColumn; ++column)
            cells << form->CellText(line, column);
        return cells;
    }

    int StoredLines() { return int(Query(db, "select * from CHECKS").fetchAll().size()); }

    ClockOverride clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    TDataModule11 dm;
    std::unique_ptr<TForm62> form;
};
