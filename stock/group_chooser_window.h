#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

// A group text "group#subgroup" as the chooser presets it: only a text holding "#" names both.
struct GroupChoice {
    QString group;
    QString subgroup;
};
std::optional<GroupChoice> SplitGroupChoice(const QString& text);

// The chooser "Группа и подгруппа товара": a group and a subgroup from the category list. Its
// opener sets the mode (1: a line of the goods receipt; 2: a row of the group assignment list)
// and presets the goods name and the groups it has; "Выбор" ends it with the choice, which the
// opener writes where its mode says.
class TForm86 : public QDialog, public FormMode {
    Q_OBJECT
public:
    static constexpr int ModeReceiptLine = 1;
    static constexpr int ModeAssignment = 2;

    explicit TForm86(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // the goods name, for information
    QComboBox* ComboBox1;      // group
    QComboBox* ComboBox2;      // subgroup
    QToolButton* SpeedButton1; // "Выбор"

    void SetFormMode(int mode) override { mode_ = mode; }
    int FormModeValue() const { return mode_; }
    // Mode 1: the receipt line's name and its group cell; mode 2: the assignment row's name,
    // group and subgroup joined the same way.
    void SetGoods(const QString& name, const QString& groups);

    void FormShow();
    void SpeedButton1Click();
    // The choice of the last showing: group "#" subgroup.
    QString ChosenGroupText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = ModeReceiptLine;
    QString name_;
    QString groups_;
};
