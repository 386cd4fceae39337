#pragma once

#include "documents/price_lists.h"

#include <QGroupBox>

class Database;
class QComboBox;
class QFormLayout;
class QRadioButton;

// What the goods list, the price list and the tag windows share: "Склад:" and the choice
// between all goods of the warehouse and one goods name of it ("Группа товаров:"), whose list
// is read over the distinct names of an index (it opens at once on a million goods). Choosing a
// name selects the group mode. `changed` follows every change the clerk makes.
class GoodsSelectionBox : public QGroupBox {
    Q_OBJECT
public:
    GoodsSelectionBox(const QString& title, const QString& allCaption, QWidget* parent);

    QComboBox* ComboBox1;       // "Склад:"
    QRadioButton* RadioButton1; // all goods
    QRadioButton* RadioButton2; // "Группа товаров:"
    QComboBox* ComboBox2;       // the goods names

    // The warehouses ("select * from SKLADS", the first selected) and the names, each shown
    // with its first letter upper-case. Throws DbError.
    void Fill(Database& db);
    GoodsSelection Selection() const;
    // What an export still needs, empty when nothing: "Выберите склад!", or in group mode
    // "Выберите группу товаров!".
    QString Missing() const;

signals:
    void changed();
};

// A check box or radio button on a row of its own, as wide as its caption: a click beside the
// caption does not toggle a button, so a button stretched over the row would look clickable where
// it is not. At `row`, or at the end.
void AddOptionRow(QFormLayout* form, QWidget* option, int row = -1);
