#pragma once

#include "core/shop/price_tag_print.h"
#include "core/windows/form_mode.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;
class TForm68;

// The tag entry "Добавить товар" (mode 1) / "Изменить товар" (mode 2) of the tag window: one
// tag typed, or found by its code ("Поиск товара", Enter in the code), then added to the tag
// list or written over its selected tag. Nothing is written to the database.
class TForm69 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm69(QWidget* parent = nullptr);

    static constexpr int AddMode = 1;
    static constexpr int ChangeMode = 2;

    QComboBox* ComboBox1;      // "Наименование:"
    QComboBox* ComboBox2;      // "Производитель:"
    QLineEdit* Edit1;          // "Код товара:"
    QToolButton* SpeedButton1; // "Поиск товара"
    QComboBox* ComboBox3;      // "Автомобиль:"
    QLineEdit* Edit2;          // "Цена:" in lei
    QToolButton* BitBtn1;      // "Сохранить"

    void SetFormMode(int mode) override { mode_ = mode; }
    // The tag list the entry writes into.
    void SetTagList(TForm68* list) { list_ = list; }

    void FormShow();
    // The goods item of the code into the inputs; false when the code is empty or unknown.
    bool SpeedButton1Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = AddMode;
    TForm68* list_ = nullptr;
    // The barcode of the item last found, for the code it was found by.
    QString foundCode_;
    QString barcode_;
};
