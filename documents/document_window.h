#pragma once

#include "core/shop/goods_line_target.h"
#include "document_lines.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLayout;
class QTableWidget;
class QToolButton;

// What the document windows (sales receipt, invoice, waybill, return waybill) share: a grid of
// 998 lines under a title row, with the columns name, article, unit, quantity, price, sum and the
// stored line's ID at zero width, the total label under it, and the grid's keys (Enter walks the
// columns and then the lines; quantity, price and sum take only numbers; a changed cell makes the
// line's sum price x quantity and the total follows). Grid row r (1-based, as the goods picker
// counts them; row 0 is the titles) is table row r - 1. The window is the goods picker's and the
// sale windows' GoodsLineTarget.
class DocumentWindow : public QDialog, public GoodsLineTarget {
    Q_OBJECT
public:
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

    QTableWidget* StringGrid1;
    QLabel* Label1; // "Общая сумма: ... Лей"

    bool Saved() const { return saved_; }

    // Enter in the grid: on to the next column, from "Сумма" to the next line.
    void StringGrid1Enter();
    // After the clerk changed a cell: the line's sum is price x quantity, the total follows.
    void StringGrid1KeyUp();

    // The lines up to the first empty name, as the grid holds them.
    std::vector<DocumentLine> Lines() const;
    // The grid's current line, 1-based.
    int CurrentLine() const;

    void FillCurrentRow(const GoodsCells& cells) override;
    QString CellText(int row, int column) const override;
    void SetTotalLabel(const QString& text) override;
    void FillRow(int row, const GoodsCells& cells) override;

    // Whether the window may close now; asks when the document is not saved.
    virtual bool FormCloseQuery() = 0;
    void reject() override;

protected:
    // `titles`: the six column titles; `gridHint`: the grid's tool tip.
    DocumentWindow(const QStringList& titles, const QString& gridHint, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The show logic's start: not saved, every line empty, the first cell current, the total 0.
    void ClearGrid();
    // Stored lines into rows 1, 2, ..., and the total of their sums.
    void ShowLines(const std::vector<DocumentLine>& lines);
    // The IDs a save returned into the lines' hidden column, and the document saved.
    void KeepSavedIds(const std::vector<QString>& ids);
    void UpdateTotal();
    void SetCell(int row, int column, const QString& text);

    // A tool button of the window's command row: its caption is its hint.
    QToolButton* CommandButton(QLayout* row, const QString& caption);

    // The commands every document has.
    void SearchGoods(int pickerMode); // "Поиск товара", also a double click on the grid
    void RemoveSelectedLine(); // "Удалить выбр.товар": asks, then the lines below move up
    // Refuses a save without lines ("Таблица не заполнена!"); true when there is a line.
    bool CheckHasLines();

    // The recipient list from the clients directory, nothing chosen; an error box when it cannot
    // be read (the recipient can still be typed).
    void FillClients(QComboBox* box);
    // A fresh document number from `next`; the empty text, after an error box, when the
    // database cannot give one.
    QString FreshNumber(const std::function<QString(Database&)>& next);

    bool saved_ = false;

private:
    bool filling_ = false;
};
