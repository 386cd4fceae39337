#pragma once

#include "core/db/database.h"
#include "core/shop/goods_line_target.h"
#include "core/windows/form_mode.h"

#include <QDialog>

class GoodsGridModel;
class QLineEdit;
class QTableView;
class QueryModel;

// The goods picker "Поиск товара": the goods list narrowed by the beginning of the name or the
// code; a double-click or Enter in the list writes the item into the window that opened the
// picker, as the mode set by that window says (core/shop/goods_picker.h). That window is found
// through Forms under the mode's number as a GoodsLineTarget, unless the opener handed a target
// of its own.
class TForm17 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

    QLineEdit* Edit1; // " По наименованию "
    QLineEdit* Edit2; // " По артикулу "
    QTableView* DBGrid1;
    QueryModel* IBQuery3;
    GoodsGridModel* GoodsColumns;

    void SetFormMode(int mode) override { mode_ = mode; }
    int FormModeValue() const { return mode_; }
    // A target in place of the window registered for the mode, for this showing only.
    void SetGoodsLineTarget(GoodsLineTarget* target) { target_ = target; }

    void FormShow();
    void Edit1KeyUp();
    void Edit2KeyUp();
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill(const QString& sql, const Params& params);
    GoodsLineTarget* Target() const;

    int mode_ = 0;
    GoodsLineTarget* target_ = nullptr;
};
