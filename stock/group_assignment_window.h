#pragma once

#include "stock/goods_assignments.h"

#include <QDialog>
#include <vector>

class QProgressBar;
class QTableWidget;
class QToolButton;

// "Назначение групп/подгрупп": the group and subgroup of each goods name. The list is kept in
// LGROUPS2 whenever the window closes; "Выполнить назначения" writes it into the goods.
class TForm88 : public QDialog {
    Q_OBJECT
public:
    explicit TForm88(QWidget* parent = nullptr);

    QTableWidget* StringGrid1; // "Наименование", "Группа", "Подгруппа"
    QToolButton* SpeedButton1; // "Автоформирование списка"
    QToolButton* SpeedButton2; // "Изменить назначение"
    QToolButton* SpeedButton3; // "Удалить назначение"
    QToolButton* SpeedButton4; // "Выполнить назначения"
    QProgressBar* ProgressBar1;

    const std::vector<GroupAssignment>& Assignments() const { return list_; }

    void FormShow();
    void AutoFillClick();
    void ChangeClick();
    void DeleteClick();
    void ApplyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void ShowList(int current = -1);
    int Selected() const;
    // Stores the list and rebuilds the main window's tree; once per showing.
    void FormClose();
    std::vector<GroupAssignment> list_;
    bool shown_ = false;
};
