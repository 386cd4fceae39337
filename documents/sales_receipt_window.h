#pragma once

#include "core/shop/goods_line_target.h"
#include "sales_receipt.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

// "Товарный чек": the header of a sales receipt and its lines in a grid, saved into CHECKS and
// printed through "Печать тов.чека". Grid row r (1-based, as the goods picker counts them; row 0
// is the titles) is table row r - 1; the hidden last column keeps a stored line's ID. The work
// on values and the database is in sales_receipt.h; the printouts in receipt_layout.h.
class TForm62 : public QDialog, public GoodsLineTarget {
    Q_OBJECT
public:
    explicit TForm62(QWidget* parent = nullptr);
    ~TForm62() override;

    static constexpr int GridLines = 998;
    enum GridColumn {
        NameColumn,
        CodeColumn,
        UnitColumn,
        CountColumn,
        PriceColumn,
        SumColumn,
        IdColumn
    };

    QLineEdit* Edit1; // "№ товарного чека:"
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit2;                     // "Продавец:"
    QLineEdit* Edit3;                     // "Адрес:"
    QLineEdit* Edit4;                     // "Телефон:"
    QLineEdit* Edit5;                     // "Отпустил:"
    std::array<QLineEdit*, 4> Conditions; // the four return conditions
    QTableWidget* StringGrid1;
    QLabel* Label1;            // "Общая сумма: ... Лей"
    QLineEdit* Edit10;         // hidden: the total for printing
    QComboBox* ComboBox1;      // hidden: the print language
    QToolButton* SpeedButton1; // "Поиск товара"
    QToolButton* SpeedButton2; // "Калькулятор"
    QToolButton* SpeedButton3; // "Удалить выбр.товар"
    QToolButton* SpeedButton4; // "Печать чека"
    QToolButton* SpeedButton5; // "Сохранить чек"

    // The stored receipt the next showing loads when the document mode says so (the documents
    // journal sets both before showing the window).
    void SetReceiptToOpen(const ReceiptKey& key) { toOpen_ = key; }
    bool Saved() const { return saved_; }

    void FormShow();
    // Whether the window may close now; asks when the receipt is not saved.
    bool FormCloseQuery();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // Enter in the grid: on to the next column, from "Сумма" to the next line.
    void StringGrid1Enter();
    // After the clerk changed a cell: the line's sum is price x quantity, the total follows.
    void StringGrid1KeyUp();

    // The lines up to the first empty name, and the header, as the inputs hold them.
    std::vector<SalesReceiptLine> Lines() const;
    SalesReceiptHeader Header() const;
    // The grid's current line, 1-based.
    int CurrentLine() const;

    void FillCurrentRow(const GoodsCells& cells) override;
    QString CellText(int row, int column) const override;
    void SetTotalLabel(const QString& text) override;
    void FillRow(int row, const GoodsCells& cells) override;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCell(int row, int column, const QString& text);
    void UpdateTotal();
    QString FreshNumber();

    bool saved_ = false;
    bool filling_ = false;
    ReceiptKey toOpen_;
};
