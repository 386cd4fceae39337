#pragma once

#include "core/shop/goods_line_target.h"

#include <QDialog>
#include <QShowEvent>
#include <QStringList>
#include <vector>

// A stand-in for the windows the goods picker writes into (receipt, documents, price tags): a
// grid of text rows with a current row, a total label, picture slots, a markup count and a list
// of added lines. Row 0 is the grid's title row.
class GoodsLineStandIn : public GoodsLineTarget {
public:
    std::vector<QStringList> grid = std::vector<QStringList>(6, QStringList(15));
    int currentRow = 1;
    QString total = "Общая сумма: 0,00 Лей";
    std::array<QByteArray, 4> pictures;
    int markups = 0;
    std::vector<QStringList> lines;
    QString discount; // the sale's discount handed to an invoice or a waybill

    void FillCurrentRow(const GoodsCells& cells) override {
        for (const auto& [column, text] : cells)
            grid[size_t(currentRow)][column] = text;
    }
    void FillRow(int row, const GoodsCells& cells) override {
        for (const auto& [column, text] : cells)
            grid[size_t(row)][column] = text;
    }
    QString CellText(int row, int column) const override {
        if (row < 0 || row >= int(grid.size()) || column < 0 || column >= 15)
            return {};
        return grid[size_t(row)][column];
    }
    void SetTotalLabel(const QString& text) override { total = text; }
    void SetPicture(int slot, const QByteArray& jpeg) override { pictures[size_t(slot)] = jpeg; }
    void ApplyAutoMarkup() override { ++markups; }
    void AddLine(const QStringList& texts) override { lines.push_back(texts); }
    void SetDiscount(const QString& percent) override { discount = percent; }

    // The current row's cells 0 .. last.
    QStringList Current(int last) const { return grid[size_t(currentRow)].mid(0, last + 1); }
};

// The stand-in as a document window that the sale window or the basket opens: shown, it writes in
// the lines it was handed, as the documents do.
class DocumentStandIn : public QDialog, public GoodsLineStandIn {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        WriteHandedLines();
    }
};
