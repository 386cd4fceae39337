#pragma once

#include "stock/assignment_window.h"
#include "stock/goods_assignments.h"

#include <vector>

class QProgressBar;
class QToolButton;

// "Назначение групп/подгрупп": the group and subgroup of each goods name. The list is kept in
// LGROUPS2 whenever the window closes; "Выполнить назначения" writes it into the goods.
class TForm88 : public AssignmentWindow {
    Q_OBJECT
public:
    explicit TForm88(QWidget* parent = nullptr);

    // StringGrid1: "Наименование", "Группа", "Подгруппа"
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
    void StoreList() override;
    QString StoreErrorCaption() const override { return QStringLiteral("Ошибка"); }

private:
    void ShowList(int current = -1);
    std::vector<GroupAssignment> list_;
};
