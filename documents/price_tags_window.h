#pragma once

#include "core/shop/goods_line_target.h"
#include "core/shop/price_tag_print.h"

#include <QDialog>

class GoodsSelectionBox;
class QCheckBox;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// "Ценники": a list of price tags, filled from a warehouse (all goods or one goods name), by the
// goods picker in its price-tag mode, or by hand through the tag entry (TForm69), and printed on
// the sheet of 40 (TForm19) or of 10 tags (TForm18). It is the picker's GoodsLineTarget.
class TForm68 : public QDialog, public GoodsLineTarget {
    Q_OBJECT
public:
    explicit TForm68(QWidget* parent = nullptr);

    // The list's columns; the barcode column is hidden.
    enum TagColumn { NameColumn, BrandColumn, CodeColumn, ShelfColumn, PriceColumn, BarcodeColumn };

    GoodsSelectionBox* Selection; // "Склад:", "Все товары", "Группа товаров:"
    QRadioButton* RadioButton3; // "По списку": the list as the clerk builds it
    QCheckBox* CheckBox1;       // "Только в наличии"
    QCheckBox* CheckBox2;       // "Округлять"
    QCheckBox* CheckBox3;       // "Штрих-код на ценниках"
    QTreeWidget* ListView1;     // the tags
    QRadioButton* RadioButton4; // "40 шт./лист"
    QRadioButton* RadioButton5; // "10 шт./лист"
    QToolButton* SpeedButton1;  // "Добавить товар"
    QToolButton* SpeedButton2;  // "Изменить товар"
    QToolButton* SpeedButton3;  // "Удалить из списка"
    QToolButton* SpeedButton4;  // "Поиск товара"
    QToolButton* SpeedButton5;  // "Очистить список ценников"
    QToolButton* SpeedButton6;  // "Печать ценников"
    QToolButton* SpeedButton7;  // "Сохранить ценники" (no action)
    QToolButton* SpeedButton8;  // "Экспорт ценников в Ms Excel" (no action)
    QToolButton* SpeedButton9;  // "Открыть ценники" (no action)

    std::vector<PriceTag> Tags() const;
    // The selected tag, empty when none is.
    std::optional<PriceTag> SelectedTag() const;
    void AddTag(const PriceTag& tag);
    void ReplaceSelectedTag(const PriceTag& tag);

    void FormShow();
    void RefillList(); // a change of the source
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();

    // GoodsLineTarget: the picker adds a tag.
    void FillCurrentRow(const GoodsCells& cells) override { (void)cells; }
    QString CellText(int row, int column) const override;
    void SetTotalLabel(const QString& text) override { (void)text; }
    void AddLine(const QStringList& texts) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenEntry(int mode);
};
