#pragma once

#include "stock/assignment_window.h"
#include "stock/goods_assignments.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QToolButton;

// "Назначение категорий": the category of each goods name, kept in CATEGORY whenever the window
// closes.
class TForm39 : public AssignmentWindow {
    Q_OBJECT
public:
    explicit TForm39(QWidget* parent = nullptr);

    // StringGrid1: "Наименование", "Категория"
    QToolButton* SpeedButton1; // "Автоформирование списка"
    QToolButton* SpeedButton2; // "Поиск нового товара"
    QToolButton* SpeedButton3; // "Изменить категорию"
    QToolButton* SpeedButton4; // "Удалить назначение"

    const std::vector<CategoryAssignment>& Assignments() const { return list_; }
    // The row the category window changes.
    using AssignmentWindow::Selected;
    CategoryAssignment* SelectedAssignment();
    void ShowList(int current = -1);

    void FormShow();
    void AutoFillClick();
    void FindNewClick();
    void ChangeClick();
    void DeleteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void StoreList() override;
    QString StoreErrorCaption() const override {
        return QStringLiteral("Ошибка сохранения категорий");
    }

private:
    std::vector<CategoryAssignment> list_;
};

// "Изменить категорию": the category of the selected row of TForm39, chosen from the category list
// or typed (a new one joins the list); a category can be removed from the list here too.
class TForm40 : public QDialog {
    Q_OBJECT
public:
    explicit TForm40(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // the goods name
    QComboBox* ComboBox1;      // the category, editable
    QToolButton* SpeedButton1; // "Сохранить"
    QToolButton* SpeedButton2; // "Удалить из категорий"

    void FormShow();
    void SaveClick();
    void DeleteCategoryClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadCategoryList();
    std::vector<Category> categories_;
};
