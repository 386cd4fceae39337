#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidget;
class QToolButton;

// What the group and the category assignment windows share: a read-only list of one row per
// goods name, kept in its table whenever the window closes (however it closes), after which the
// main window's group tree is built again.
class AssignmentWindow : public QDialog {
public:
    explicit AssignmentWindow(QWidget* parent = nullptr) : QDialog(parent) {}

    QTableWidget* StringGrid1 = nullptr;

protected:
    // The list grid with these column titles, rows selected whole.
    QTableWidget* MakeGrid(const QStringList& titles);
    QToolButton* MakeButton(const char* name, const QString& text);
    // The selected row, -1 for none.
    int Selected() const;
    // Fills the grid with `rows` (one text per column) and selects `current` when it is a row.
    void ShowRows(const QList<QStringList>& rows, int current);

    // Called from the show: the next close stores the list.
    void MarkShown() { shown_ = true; }
    // Stores the list; throws DbError.
    virtual void StoreList() = 0;
    virtual QString StoreErrorCaption() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FormClose();
    bool shown_ = false;
};
