#pragma once

#include "core/shop/goods_line_target.h"
#include "core/shop/price_tag_print.h"
#include "stock/receipt_draft.h"
#include "stock/receipt_keys.h"
#include "stock/receipt_posting.h"

#include <QDialog>
#include <array>
#include <optional>

class CommandComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class QAction;

// The goods receipt "Приход товара": one supplier invoice typed, looked up, picked or scanned
// into a grid of 999 lines, kept in savedata.txt until it is posted. The window only reads and
// writes its controls; lookups, scanning, the draft file and the posting are plain functions
// of this folder (receipt_goods.h, receipt_keys.h, receipt_draft.h, receipt_posting.h).
class TForm2 : public QDialog, public GoodsLineTarget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // --- Controls -------------------------------------------------------------------------------
    QLineEdit* Edit1;              // "№ накладной:"
    QDateEdit* DateTimePicker1;    // the receipt's date
    CommandComboBox* ComboBox2;    // "Поставщик:"
    QComboBox* ComboBox5;          // " Оплата ": "Долг", "Оплачено"
    QComboBox* ComboBox3;          // currency
    QCheckBox* CheckBox13;         // "Приход на склад:"
    QComboBox* ComboBox6;          // its warehouse, pick-only
    QCheckBox* CheckBox20;         // " Автонаценка ": "Активна"
    QToolButton* SpeedButton11;    // "Настройка автонаценки"
    QTableWidget* StringGrid1;     // 999 lines, 15 columns, titles in the header
    QComboBox* ComboBox4;          // the in-cell list of names, brands and the warehouse cell
    QToolButton* BitBtn3;          // "..." beside the warehouse cell
    QListWidget* CheckListBox1;    // the car check-list of column 4
    QLineEdit* Edit2;              // " Сканер  штрихкода "
    QPushButton* BitBtn2;          // "Сканировать"
    QLabel* Label10;               // "Штрих-код введен вручную"
    QToolButton* SpeedButton9;     // "Поиск товара"
    QToolButton* SpeedButton1;     // "Удалить выбранный товар"
    QToolButton* SpeedButton10;    // "Вызов калькулятора"
    QToolButton* SpeedButton13;    // "Печать ценников"
    QAction* Action10Tags;         // "10 ценников"
    QAction* Action40Tags;         // "40 ценников"
    QToolButton* SpeedButton15;    // "Импорт накладных"
    QToolButton* SpeedButton12;    // "Сохранить прих.накладную"
    std::array<QLabel*, 4> Images; // the photo panel, hidden

    // --- GoodsLineTarget ------------------------------------------------------------------------
    void FillCurrentRow(const GoodsCells& cells) override;
    QString CellText(int row, int column) const override;
    void SetTotalLabel(const QString& text) override;
    void SetPicture(int slot, const QByteArray& jpeg) override;
    void ApplyAutoMarkup() override;

    // --- Lines and header as values
    // --------------------------------------------------------------- Line 1..999, column 0..14.
    QString Cell(int line, int column) const;
    void SetCell(int line, int column, const QString& text);
    ReceiptLine Line(int line) const;
    void SetLine(int line, const ReceiptLine& cells);
    std::vector<ReceiptLine> Lines() const; // all 999
    ReceiptHeader Header() const;
    ReceiptDraft Draft() const;
    int CurrentLine() const; // 1-based
    int CurrentColumn() const;
    // Makes the cell current as a selection by the clerk would (in-cell lists open).
    void SelectCell(int line, int column);
    bool Posted() const { return posted_; }
    // What the invoice import (TForm95) brings: the receipt's lines replaced by `lines`, its
    // supplier, its currency list the one `currency`, its invoice number when one is given.
    void TakeInvoice(const QString& supplier, const QString& currency,
                     const std::optional<QString>& invoiceNumber,
                     const std::vector<ReceiptLine>& lines);
    bool CarListActive() const { return carList_; }
    const QByteArray& Picture(int slot) const { return pictures_[size_t(slot)]; }

    // --- Show logic and commands
    // ------------------------------------------------------------------
    void FormShow();
    void FormClose();
    void SaveDraft();
    void GridEnter();       // Enter in the grid's current cell
    void ComboBox4Enter();  // Enter in the in-cell list
    void ComboBox4Leave();  // the in-cell list loses the focus: its text into the cell
    void ComboBox4Chosen(); // an entry taken from the in-cell list
    void CheckListBox1DblClick();
    void CheckListBox1Close();
    void ComboBox2Click(); // a supplier taken from its list
    void StringGrid1DblClick();
    void SpeedButton9Click();
    void SpeedButton1Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton15Click(); // "Импорт накладных"
    void BitBtn2Click();
    void BitBtn3Click();
    void Edit2KeyPress(); // Enter in the barcode field
    // "10 ценников" / "40 ценников": the present lines on the tag sheet's print preview.
    void PrintTags(TagSheet sheet);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ClearLines();
    void LoadLists();
    void LoadDraft();
    void CurrentCellChanged(int row, int column);
    void CellEdited(int row, int column);
    void MoveTo(const ReceiptMove& move);
    void HideInCellLists();
    void PlaceOver(QWidget* widget, int row, int column, int height);
    void FocusNextHeader(QWidget* from);
    QString PhotoFilesText() const;
    void RecountLine(int line);

    // Edits of the program itself neither write the draft nor count as the clerk's typing.
    class Quiet {
    public:
        explicit Quiet(TForm2* form) : form_(form) { ++form_->quiet_; }
        ~Quiet() { --form_->quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        TForm2* form_;
    };

    bool open_ = false; // between FormShow and FormClose
    bool posted_ = false;
    bool posting_ = false;
    bool carList_ = false;
    bool flag9_ = false;
    bool flag10_ = false;
    QString hiddenBox_ = QStringLiteral("ComboBox1");
    int quiet_ = 0;             // no draft writes and no edit handling while above 0
    bool draftBlocked_ = false; // an unreadable draft could not be moved aside
    bool draftErrorShown_ = false;
    int listLine_ = 0; // the cell the in-cell list or the check-list stands over
    int listColumn_ = 0;
    QStringList names_, brands_, cars_;
    std::array<QByteArray, 4> pictures_;
    std::array<QString, 4> photoFiles_;
    QList<QWidget*> headerOrder_;
};
