#pragma once

#include "document_window.h"
#include "return_waybill.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "Товарная накладная" of a return: sender, recipient and terms over the document grid
// (document_window.h), saved into NKLVOZVRAT and printed through "Печать возвр.накладной" with
// the total in words. The work on values and the database is in return_waybill.h; the printout
// in waybill_layout.h.
class TForm58 : public DocumentWindow {
    Q_OBJECT
public:
    explicit TForm58(QWidget* parent = nullptr);
    ~TForm58() override;

    QLineEdit* Edit1; // "№ накладной:"
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit2;          // "Отправитель:"
    QComboBox* ComboBox1;      // "Получатель:", the clients directory
    QLineEdit* Edit3;          // "Условия продажи:"
    QToolButton* SpeedButton1; // "Печать накладной"
    QToolButton* SpeedButton2; // "Калькулятор"
    QToolButton* SpeedButton3; // "Удалить выбр.товар"
    QToolButton* SpeedButton4; // "Сохранить накладную"
    QToolButton* SpeedButton5; // "Поиск товара"

    // The stored return waybill the next showing loads in open mode (the documents journal sets
    // both).
    void SetReturnWaybillToOpen(const WaybillKey& key) { toOpen_ = key; }

    void FormShow();
    bool FormCloseQuery() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    ReturnWaybillHeader Header() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WaybillKey toOpen_;
};
