#pragma once

#include "core/shop/price_tag_print.h"
#include "report/report_layout.h"

#include <QDate>
#include <vector>

// The two tag sheets, A4 portrait, filled sheet by sheet from the tag list (the engine's sheet of
// cells: the last sheet holds only the tags left). Each tag may carry the item's barcode
// (tag_barcode.h); a barcode that does not fit its tag at a width a scanner reads is left off.
class TagSheetLayout : public ReportLayout {
public:
    TagSheetLayout(std::vector<PriceTag> tags, bool barcodes)
        : tags_(std::move(tags)), barcodes_(barcodes) {}

    int entryCount() const override { return int(tags_.size()); }
    void rewind() override { counter_ = 0; }
    bool nextEntry(Band& band) override;

protected:
    virtual void fillTag(Band& band, const PriceTag& tag) = 0;
    bool barcodes() const { return barcodes_; }

private:
    std::vector<PriceTag> tags_;
    bool barcodes_;
    size_t counter_ = 0;
};

// 40 tags a sheet, 4 across and 10 down: name, maker, article, price + " Лей", the barcode.
class TForm19 : public TagSheetLayout {
public:
    using TagSheetLayout::TagSheetLayout;
    ReportOptions options() const override;

protected:
    void fillTag(Band& band, const PriceTag& tag) override;
};

// 10 tags a sheet, 2 across and 5 down: the heading line (TagHeading: config.ini's "Cennik1Row"),
// "Дата:" and the date, name, maker, article, "Цена за 1шт:" and the price + " Лей", the barcode.
// Every label of a tag is set, a blank where the tag has no text, so nothing of another tag
// shows through. On both sheets a text longer than its tag is cut with "…".
class TForm18 : public TagSheetLayout {
public:
    TForm18(std::vector<PriceTag> tags, bool barcodes, QString heading, QDate day)
        : TagSheetLayout(std::move(tags), barcodes), heading_(std::move(heading)), day_(day) {}
    ReportOptions options() const override;

protected:
    void fillTag(Band& band, const PriceTag& tag) override;

private:
    QString heading_;
    QDate day_;
};

// The sheet's layout for `tags`, the heading from config.ini and today for the 10-tag sheet.
std::unique_ptr<TagSheetLayout> MakeTagSheet(const std::vector<PriceTag>& tags, TagSheet sheet,
                                             bool barcodes);

// The tag sheets as the goods receipt prints them (SetPriceTagPrinter): the print preview of the
// chosen sheet, with barcodes as the tag window last set them.
class TagSheetPrinter : public PriceTagPrinter {
public:
    void PreviewTags(const std::vector<PriceTag>& tags, TagSheet sheet, QWidget* parent) override;
};
