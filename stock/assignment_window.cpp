/*
 * Supplies the pieces the assignment windows share: the read-only grid, text buttons, the selected
 * row, and filling the grid from rows of text. Closing stores the list at most once per show.
 * MarkShown sets the flag, and whichever of closeEvent or done runs first clears it, stores the
 * list, and has the main window rebuild its group tree.
 */
#include "stock/assignment_window.h"

#include "core/db/db_error.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/windows/main_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

QTableWidget* AssignmentWindow::MakeGrid(const QStringList& titles) {
    StringGrid1 = new QTableWidget(0, int(titles.size()), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels(titles);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    StringGrid1->verticalHeader()->hide();
    return StringGrid1;
}

QToolButton* AssignmentWindow::MakeButton(const char* name, const QString& text) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

int AssignmentWindow::Selected() const {
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    // With single whole-row selection there is at most one range, and its top row is the selected
    // row.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void AssignmentWindow::ShowRows(const QList<QStringList>& rows, int current) {
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // An index out of range, such as -1 after the only row was deleted, leaves nothing selected.
    if (current >= 0 && current < StringGrid1->rowCount())
        StringGrid1->selectRow(current);
}

void AssignmentWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void AssignmentWindow::done(int result) {
    FormClose();
    QDialog::done(result);
}

void AssignmentWindow::FormClose() {
    // A single close can reach both closeEvent and done; the flag lets only the first of them
    // store the list.
    if (!shown_)
        return;
    shown_ = false;
    BusyCursor busy;
    try {
        StoreList();
    } catch (const DbError& e) {
        // The cursor is restored before the message so the error is not shown under the hourglass.
        // The group tree is rebuilt even after a failed store.
        busy.restore();
        ShowError(StoreErrorCaption(), e.message());
    }
    if (auto* main = Forms::As<TForm1>(1))
        main->RebuildGroupTree();
}
