#pragma once

#include "markup.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// The markup settings window "Автонаценка на товар": the mode, the fixed percent, the rounding
// switch and the three lists of CurrentMarkupLists(). List edits count at once; "Сохранить"
// writes the settings and rewrites the three tables.
class TForm20 : public QDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    std::array<QRadioButton*, 4> RadioButtons; // modes "1" to "4"
    QButtonGroup* ModeGroup;
    QComboBox* ComboBox1; // the fixed percent
    QCheckBox* CheckBox1; // "Округление прод.цены"
    QGroupBox* GroupBox1; // by name
    QGroupBox* GroupBox2; // by brand
    QGroupBox* GroupBox3; // by purchase price
    QTreeWidget* ListView1;
    QTreeWidget* ListView2;
    QTreeWidget* ListView3;
    // Per group: "Добавить", "Изменить", "Удалить выбранное", "Очистить список" and, for names
    // and brands, "Автоформирование списка".
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QToolButton *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10;
    QToolButton *SpeedButton11, *SpeedButton12, *SpeedButton13, *SpeedButton14;
    QToolButton* SpeedButton15; // "Сохранить"
    QToolButton* SpeedButton16; // "Калькулятор"

    // The start-up's markup step: the lists from the tables, the controls from config.ini.
    void LoadMarkup();
    // Shows CurrentMarkupLists() in the three lists.
    void FillLists();

    // Commands of one list: 0 names, 1 brands, 2 prices.
    void AddCommand(int list);
    void EditCommand(int list);
    void DeleteCommand(int list);
    void ClearCommand(int list);
    void AutoFillCommand(int list); // names and brands only
    void SpeedButton15Click();      // "Сохранить"
    void SpeedButton16Click();      // "Калькулятор"

private:
    QTreeWidget* View(int list) const;
    std::vector<MarkupEntry>& Entries(int list) const;
    void OpenEntry(int list, int mode, int selected);
};
