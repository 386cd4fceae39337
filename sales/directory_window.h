#pragma once

#include "core/db/row.h"
#include "core/windows/form_mode.h"
#include "directory_table.h"

#include <QDialog>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QueryModel;

// The list window of one directory (clients, suppliers or sellers): its kept query in a grid,
// search, add, change, delete one, delete all, show all. The card it opens is the window
// registered under the table's card number.
class DirectoryListWindow : public QDialog {
    Q_OBJECT
public:
    DirectoryListWindow(const DirectoryTable& table, QWidget* parent = nullptr);

    const DirectoryTable& Table() const { return table_; }

    QLineEdit* Edit1;          // search, "Поиск..." at first
    QToolButton* SpeedButton1; // "Поиск"
    QToolButton* SpeedButton2; // "Добавить клиента"
    QToolButton* SpeedButton3; // "Изменить данные"
    QToolButton* SpeedButton4; // "Удалить клиента"
    QToolButton* SpeedButton5; // "Удалить всех"; nullptr where only the menu offers it
    QToolButton* SpeedButton6; // "Показать всех"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QueryModel* IBQuery; // kept for the whole run; the card reads its current row

    // The grid's current entry, nothing when there is none.
    std::optional<Row> CurrentRow() const;
    // Reopens the whole list and makes the first entry named `name` current.
    void ShowEntry(const QString& name);

    void FormShow();
    void SpeedButton1Click(); // search
    void SpeedButton2Click(); // add
    void SpeedButton3Click(); // change (also a double click on the grid)
    void SpeedButton4Click(); // delete the current entry
    void SpeedButton5Click(); // delete all
    void SpeedButton6Click(); // show all

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs the grid's statement; false (after the message) when the database refused.
    bool OpenList(const QString& sql, const QString& search = QString());
    void OpenCard(int tag);
    const DirectoryTable& table_;
};

// The card of one entry: a field per column in procedure order, "Сохранить", and for the
// clients "Обновить" that fills the car list. Mode 1 adds an entry, mode 2 changes the list's
// current one.
class DirectoryCardWindow : public QDialog, public FormMode {
    Q_OBJECT
public:
    DirectoryCardWindow(const DirectoryTable& table, QWidget* parent = nullptr);

    const DirectoryTable& Table() const { return table_; }
    void SetFormMode(int mode) override { tag_ = mode; }
    int FormTag() const { return tag_; }

    // Edit1, Edit2, ... in column order: a QLineEdit, a QComboBox (car, currency) or a QSpinBox
    // (discount in %).
    std::vector<QWidget*> Fields;
    QToolButton* SpeedButton1; // "Сохранить"
    QToolButton* SpeedButton2; // "Обновить": the car list; nullptr on cards without one

    QWidget* Field(const QString& column) const;
    QString FieldText(const QString& column) const;
    void SetFieldText(const QString& column, const QString& text);
    QStringList Values() const;

    void FormShow();
    void SpeedButton1Click(); // save
    void SpeedButton2Click(); // refill the car list

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const DirectoryTable& table_;
    int tag_ = 1;
    std::optional<qint64> id_; // the entry being changed
};
