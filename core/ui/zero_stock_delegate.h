#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Marks goods without stock in the goods grid: the stock cell of a row whose stock is 0 gets a
// small mark drawn 28 pixels right of the cell's left edge (setting GraphNull "1").
class ZeroStockDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int MarkOffset = 28;

    ZeroStockDelegate(int stockColumn, QObject* parent = nullptr);

    void setMarking(bool on) { marking_ = on; }
    bool marking() const { return marking_; }
    // Whether the cell gets the mark: marking is on, the cell is the stock column, and its raw
    // value is 0 (a stock never written reads as 0 too).
    bool marks(const QModelIndex& index) const;
    // Where the mark goes in a cell.
    QRect markRect(const QRect& cell) const;

    static const QPixmap& Mark();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int stockColumn_;
    bool marking_ = false;
};
