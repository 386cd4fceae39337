#pragma once

#include "core/db/decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

// The goods row the picker hands over: the fields its targets take, as stored, and the sale
// price in lei that documents and price tags take.
struct GoodsLine {
    QString code;                       // ZCODE
    QString name;                       // ZNAME
    QString brand;                      // ZBRAND
    QString analogues;                  // ZANALOGI
    QString shelf;                      // ZAUTO
    QString warehouse;                  // ZSKLAD
    QString groups;                     // ZNAMEPHOTOS: group "#" subgroup
    QString currency;                   // ZODOPLATI
    QString barcode;                    // ZSHTRIHCODE
    Decimal count;                      // ZCOUNT
    Decimal purchasePrice;              // ZZAKCENA
    Decimal salePrice;                  // ZPRODCENA
    Decimal salePriceInLei;             // ZPRODCENA in lei (GoodsPricesInLei)
    std::array<QByteArray, 4> pictures; // PHOTO1..PHOTO4, empty where the row holds none
};

// Cells of one grid row by column; columns not named keep what they hold.
using GoodsCells = std::map<int, QString>;

// What the sale window and the basket hand a document window they open: its lines from row 1,
// the label under its grid, and the discount percentage the sale took off its prices (empty when
// it took none), which the invoice prints.
struct HandedLines {
    std::vector<GoodsCells> rows;
    QString totalLabel;
    QString discount;
};

// A window the goods picker writes into: the receipt, the invoice, the waybills, the sales
// receipt, the price tags. The window implements this and registers itself in Forms under its
// number; the picker never knows its class, so the core includes no header of the subsystem that
// owns it. What a target does not hold (pictures, a markup box, a list of lines) it leaves alone.
class GoodsLineTarget {
public:
    virtual ~GoodsLineTarget() = default;
    // Writes the cells into the grid's current row, overwriting what they held.
    virtual void FillCurrentRow(const GoodsCells& cells) = 0;
    // The documents: the cells into grid row `row` (1 is the first line under the titles), as the
    // basket hands over all its lines at once. A target without a document grid ignores it.
    virtual void FillRow(int row, const GoodsCells& cells) {
        (void)row;
        (void)cells;
    }
    // The text of a cell (row 0 is the title row); the empty text outside the grid.
    virtual QString CellText(int row, int column) const = 0;
    // The label under the grid: "Общая сумма: ... Лей".
    virtual void SetTotalLabel(const QString& text) = 0;
    // The receipt: one picture of the item (JPEG bytes) into its slot 0..3.
    virtual void SetPicture(int slot, const QByteArray& jpeg) {
        (void)slot;
        (void)jpeg;
    }
    // The receipt: the sale price of the current row (column 7) by the automatic markup from its
    // purchase price (column 6), when the window's markup box is ticked. The markup belongs to the
    // stock subsystem, so the target applies it.
    virtual void ApplyAutoMarkup() {}
    // The invoice: the discount the sale took off (its percentage), ticked, so that the printout
    // names it.
    virtual void SetDiscount(const QString& percent) { (void)percent; }
    // The price tags: a new line of the list: name, maker, article, shelf, price, barcode.
    virtual void AddLine(const QStringList& texts) { (void)texts; }

    // The documents: lines for the next showing. The opener hands them over before it shows the
    // window modally, since the showing empties the grid; the window's show logic writes them in
    // last (WriteHandedLines).
    void HandLines(HandedLines lines) { handed_ = std::move(lines); }

protected:
    // For the show logic, once the grid is empty: the handed lines into rows 1, 2, ..., the total
    // label and the discount, then forgotten, so the next showing starts empty again.
    void WriteHandedLines() {
        if (!handed_)
            return;
        const HandedLines lines = std::move(*handed_);
        handed_.reset();
        for (size_t i = 0; i < lines.rows.size(); ++i)
            FillRow(int(i) + 1, lines.rows[i]);
        SetTotalLabel(lines.totalLabel);
        if (!lines.discount.isEmpty())
            SetDiscount(lines.discount);
    }

private:
    std::optional<HandedLines> handed_;
};
