/*
 * Rewrites every MAINLIST row whose ZNAMEPHOTOS matches one of four patterns, in one write
 * transaction. Each row goes through PROCMAINLIST with its columns filled in by ConvertedValue.
 * RunGroupConversion wraps this for the user: it shows form 87, copies the database file first
 * when one exists locally, and reports failing rows one by one without stopping. On success it
 * writes ChangeBD=1 to the configuration. An archive failure, or a DbError outside a single row,
 * hides the form and returns false before that write.
 */
#include "group_conversion.h"

#include "core/archive.h"
#include "core/data_module.h"
#include "core/database_archive.h"
#include "core/db/query.h"
#include "core/forms.h"
#include "core/progress_window.h"
#include "core/settings.h"
#include "core/startup_steps.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/clock.h"
#include "core/ui/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <memory>

namespace {

// The columns PROCMAINLIST takes after the identifier, in order; the four pictures that follow
// are passed as NULL, which keeps them.
const char* const GoodsColumns[] = {
    "ZCODE",        "ZNAME",   "ZANALOGI",    "ZAUTO",     "ZBRAND", "ZPOSTAVKA",
    "ZDATE",        "ZCOUNT",  "ZZAKCENA",    "ZPRODCENA", "ZSUMA",  "ZODOPLATI",
    "ZPRIMECHANIE", "ZPHOTOS", "ZNAMEPHOTOS", "ZNUMNKL",   "ZSKLAD", "ZSHTRIHCODE"};

// Fills in missing values: a NULL date becomes today and a NULL count becomes 0. Empty currency or
// warehouse text becomes a fixed text. ZPHOTOS is always sent as NULL and ZNAMEPHOTOS always as
// one fixed text. Every other column passes through unchanged.
Value ConvertedValue(const Row& row, const QString& column) {
    const Value& v = row[column];
    if (column == "ZDATE")
        return v.isNull() ? Value(Today()) : v;
    if (column == "ZCOUNT")
        return v.isNull() ? Value(Decimal(0)) : v;
    if (column == "ZODOPLATI")
        return v.toText().isEmpty() ? Value(QStringLiteral("Лей")) : v;
    if (column == "ZPHOTOS")
        return Value();
    if (column == "ZNAMEPHOTOS")
        return Value(QStringLiteral("Общая#Общая"));
    if (column == "ZSKLAD")
        return v.toText().isEmpty() ? Value(QStringLiteral("Главный склад")) : v;
    return v;
}

} // namespace

QString ConversionProgressText(int done, int count) {
    // Rounds 100*done/count half up in integers, with qint64 keeping 200*done from overflowing
    // int. For example, done=1, count=3 gives (200+3)/6 = 33, and done=2 gives 403/6 = 67. A count
    // of zero reads as 100%.
    const qint64 percent =
        count > 0 ? (200 * static_cast<qint64>(done) + count) / (2 * static_cast<qint64>(count))
                  : 100;
    return QStringLiteral("Выполнено: %1%").arg(percent);
}

GroupConversionResult ConvertGoodsGroups(Database& db,
                                         const std::function<void(const QString&)>& progress,
                                         const std::function<void(const QString&)>& rowFailed) {
    GroupConversionResult result;
    Transaction tx(db, TxKind::Write);
    Query select(db, "SELECT * FROM MAINLIST WHERE (ZNAMEPHOTOS CONTAINING :Name_param1) or "
                     "(ZNAMEPHOTOS=:Name_param2) or (ZNAMEPHOTOS=:Name_param3) or "
                     "(ZNAMEPHOTOS=:Name_param4)");
    select.setParam("Name_param1", QStringLiteral("jpg"));
    select.setParam("Name_param2", QString());
    select.setParam("Name_param3", QStringLiteral(" "));
    select.setParam("Name_param4", QStringLiteral("Нет"));
    // All matching rows are read before the first write, so the loop runs over a fixed list even
    // though it rewrites the same table.
    const std::vector<Row> rows = select.fetchAll(&tx);
    result.rows = static_cast<int>(rows.size());

    Query write(db);
    for (int i = 0; i < result.rows; ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        // The row's ID is part of the statement text, so the SQL is rebuilt and set again for each
        // row. It carries 22 placeholders: the 18 columns of GoodsColumns, in order, then four
        // that are left unset.
        QString sql = "execute procedure PROCMAINLIST(" + row["ID"].toText();
        for (int p = 1; p <= 22; ++p)
            sql += QStringLiteral(",:Name_param%1").arg(p);
        sql += ")";
        write.setSql(sql);
        int p = 1;
        for (const char* column : GoodsColumns)
            write.setParam(QStringLiteral("Name_param%1").arg(p++),
                           ConvertedValue(row, QString::fromLatin1(column)));
        // A failing row is counted and reported, and the loop goes on. The rows that succeeded are
        // still committed together below.
        try {
            write.execute(&tx);
        } catch (const DbError& e) {
            ++result.failed;
            if (rowFailed)
                rowFailed(e.message());
        }
        if (progress)
            progress(ConversionProgressText(i, result.rows));
    }
    tx.commit();
    return result;
}

bool RunGroupConversion(TDataModule11& dm) {
    std::unique_ptr<TForm87> ownForm;
    // Reuses an existing form 87. Otherwise it creates one that ownForm owns, which is destroyed
    // on any return.
    TForm87* form = Forms::As<TForm87>(87);
    if (!form) {
        ownForm = std::make_unique<TForm87>();
        form = ownForm.get();
    }
    form->Label1->setText(ConversionProgressText(0, 1));
    form->show();
    // Lets the label and form paint before the archive and conversion block the event loop.
    QCoreApplication::processEvents();
    BusyCursor cursor;

    // A copy of the file before any row is rewritten. A client workstation has no database file
    // of its own to copy; its server keeps the copies.
    if (QFile::exists(DatabaseFileName)) {
        try {
            // An ArchiveError and a DbError are handled alike: hide the form, restore the cursor,
            // show the message and give up before any row is touched.
            ArchiveDatabase(dm);
        } catch (const ArchiveError& e) {
            form->hide();
            cursor.restore();
            ShowError(QStringLiteral("Ошибка архивации"), e.message());
            return false;
        } catch (const DbError& e) {
            form->hide();
            cursor.restore();
            ShowError(QStringLiteral("Ошибка архивации"), e.message());
            return false;
        }
    }

    const QString rowErrorTitle = QStringLiteral("Ошибка обновления группы");
    try {
        ConvertGoodsGroups(
            dm.IBDatabase1,
            [form](const QString& text) {
                form->Label1->setText(text);
                QCoreApplication::processEvents();
            },
            [&](const QString& message) {
                // The box gets the normal pointer; the hourglass comes back for the rows after.
                QApplication::restoreOverrideCursor();
                ShowError(rowErrorTitle, message);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            });
    } catch (const DbError& e) {
        form->hide();
        cursor.restore();
        ShowError(rowErrorTitle, e.message());
        return false;
    }
    // Forces the final 100%, which the per-row progress never reaches.
    form->Label1->setText(ConversionProgressText(1, 1));
    QCoreApplication::processEvents();
    form->hide();
    // Reached only when neither the archive nor the conversion threw; row failures counted inside
    // the conversion do not prevent it.
    WriteConfig("ChangeBD", "1");
    return true;
}
