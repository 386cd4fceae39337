#include "choice_list.h"

#include <QComboBox>

void ResetChoiceList(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void ChooseListText(QComboBox* box, const QString& text) {
    int index = box->findText(text);
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index >= 0 ? index : 0);
}
