#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class QueryModel;
struct JournalKind;

// "Журнал выписок": the invoices, waybills, sales receipts, cash orders and return waybills,
// one tab each (journal.h), one month at a time or found by counterparty or number; a document
// opens in its own window for viewing, editing and reprinting, or is deleted with all its lines.
class TForm53 : public QDialog {
    Q_OBJECT
public:
    explicit TForm53(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    std::array<QTableView*, 5> Grids;   // one per tab, in the tabs' order
    std::array<QueryModel*, 5> Queries; // the tabs' lists
    QSpinBox* SpinEdit1;                // the year, 1990 to 2099
    QComboBox* ComboBox1;               // "Январь" .. "Декабрь"
    QLineEdit* Edit1;                   // search, "Поиск..." at first
    QRadioButton* RadioButton1;         // "По клиенту"
    QRadioButton* RadioButton2;         // "По № документа"
    QToolButton* SpeedButton1;          // "Просмотр документа"
    QToolButton* SpeedButton2;          // "Калькулятор"
    QToolButton* SpeedButton3;          // search
    QToolButton* SpeedButton4;          // "Просмотр за месяц"
    QToolButton* SpeedButton5;          // "Общая сумма"
    QToolButton* SpeedButton6;          // "Удалить документ"
    QToolButton* SpeedButton7; // "Новый кассовый ордер", live on the cash orders' tab

    void FormShow();
    // The chosen month and year on the active tab.
    void ShowMonth();
    void SpeedButton1Click(); // open the active tab's document
    void SpeedButton3Click(); // search
    void SpeedButton4Click(); // this month again
    void SpeedButton5Click(); // total
    void SpeedButton6Click(); // delete
    void SpeedButton7Click(); // a new cash order

    // After a save in a document window: every document of tab `tab` over all dates, with the
    // first one of `party` current.
    void ShowSaved(int tab, const QString& party);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int ActiveTab() const;
    const JournalKind& Kind(int tab) const;
    bool Reopen(int tab);
    // The tab's current document, nothing when none is chosen (no row, or an empty counterparty).
    std::optional<Row> ChosenRow(int tab) const;
    void OpenDocument(int tab);
};
