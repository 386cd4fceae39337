#pragma once

#include "document_window.h"
#include "waybill.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "Товарная накладная": a delivery waybill with the requisites of both sides in the document grid
// (document_window.h), saved into LISTNAKLADNI and printed through the Latvian "Печать накладной".
// The supplier's requisites are the shop's own: kept in config.ini between runs. Over the unit
// column a drop-down offers the units of the waybill. The work on values and the database is in
// waybill.h; the printout in waybill_layout.h.
class TForm56 : public DocumentWindow {
    Q_OBJECT
public:
    explicit TForm56(QWidget* parent = nullptr);
    ~TForm56() override;

    QLineEdit* Edit1; // "№ накладной:"
    QDateEdit* DateTimePicker1;
    // " Поставщик ": name, legal address, bank, SWIFT, registration number, account.
    std::array<QLineEdit*, 6> Supplier;
    QComboBox* ComboBox1; // " Получатель: " "Получатель: ", the clients directory
    // The recipient's legal address, bank, SWIFT, registration number, account.
    std::array<QLineEdit*, 5> Recipient;
    QLineEdit* Edit13;         // "Срок и вид оплаты:"
    QLineEdit* Edit14;         // "Описание сделки:"
    QLineEdit* Edit15;         // "Перевозчик товара:"
    QLineEdit* Edit16;         // "Водитель и номер машины:"
    QLineEdit* Edit17;         // "Сумма прописью:"
    QCheckBox* CheckBox1;      // "С учетом НДС             %"
    QLineEdit* Edit18;         // the VAT rate
    QComboBox* ComboBox2;      // the units over the cell of column "Ед.изм."
    QToolButton* SpeedButton1; // "Поиск товара"
    QToolButton* SpeedButton2; // "Сохранить накладную"
    QToolButton* SpeedButton3; // "Калькулятор"
    QToolButton* SpeedButton4; // "Печать накладной"
    QToolButton* SpeedButton5; // "Удалить выбр.товар"

    // The stored waybill the next showing loads in open mode (the documents journal sets both).
    void SetWaybillToOpen(const WaybillKey& key) { toOpen_ = key; }

    void FormShow();
    // Keeps the supplier's requisites first, whatever the answer; then asks when not saved.
    bool FormCloseQuery() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // A cell of column "Ед.изм." chosen: the unit list over it, holding the cell's text.
    void StringGrid1SelectCell(int row, int column);
    // The list's text into its cell; the list hides.
    void ComboBox2Exit();

    WaybillHeader Header() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WaybillKey toOpen_;
    int unitRow_ = -1; // the table row the unit list stands over
};
