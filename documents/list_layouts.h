#pragma once

#include "report/report_layout.h"

#include <QStringList>
#include <vector>

// A printed list on A4 landscape: two title lines and the column headings at the top of every
// page, then one line per entry, each text in its column (a name longer than its column wraps).
class ColumnListLayout : public ReportLayout {
public:
    struct Column {
        QString heading;
        double width; // mm
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    ColumnListLayout(QStringList titles, std::vector<Column> columns,
                     std::vector<QStringList> entries);

    ReportOptions options() const override;
    int entryCount() const override { return int(entries_.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;

    const std::vector<QStringList>& entries() const { return entries_; }

private:
    QStringList titles_;
    std::vector<Column> columns_;
    std::vector<QStringList> entries_;
    size_t counter_ = 0;
};

// "Печать списка товаров": "Учет товаров и услуг", "Список товаров"; name, maker, article,
// quantity, sale price, its currency, shelf.
class TForm65 : public ColumnListLayout {
public:
    explicit TForm65(std::vector<QStringList> entries);
};

// "Печать прайса товара": "Прайс товара", "Учет товаров и услуг"; name, article, maker, shelf,
// quantity, price, currency.
class TForm67 : public ColumnListLayout {
public:
    explicit TForm67(std::vector<QStringList> entries);
};
