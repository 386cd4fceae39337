/*
 * Group chooser dialog, together with the parser of "group#subgroup" texts that it shares with its
 * openers. The opener calls SetGoods and then shows the dialog. Each show opened by the program
 * fills both combo boxes from MAINCATEGORY and presets their texts from the stored groups. "Выбор"
 * accepts the dialog, and the opener then reads ChosenGroupText.
 */
#include "stock/group_chooser_window.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

std::optional<GroupChoice> SplitGroupChoice(const QString& text) {
    // Split at the first '#': "A#B#C" gives group "A" and subgroup "B#C"; "#" gives two empty
    // texts; no '#' gives nothing.
    const qsizetype hash = text.indexOf(u'#');
    if (hash < 0)
        return std::nullopt;
    return GroupChoice{text.left(hash), text.mid(hash + 1)};
}

TForm86::TForm86(QWidget* parent) : QDialog(parent) {
    setObjectName("Form86");
    setWindowTitle(QStringLiteral("Группа и подгруппа товара"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // Editable, so a group outside the category list can be typed.
    ComboBox1->setEditable(true);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setEditable(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Выбор"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm86::SpeedButton1Click);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Наименование:"), Edit1);
    layout->addRow(QStringLiteral("Группа:"), ComboBox1);
    layout->addRow(QStringLiteral("Подгруппа:"), ComboBox2);
    layout->addRow(SpeedButton1);
}

void TForm86::SetGoods(const QString& name, const QString& groups) {
    name_ = name;
    groups_ = groups;
}

void TForm86::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm86::FormShow() {
    Edit1->setText(name_);
    ComboBox1->clear();
    ComboBox2->clear();
    try {
        Query q(Forms::DataModule().IBDatabase1,
                "select MAINCTG from MAINCATEGORY order by upper(MAINCTG) ");
        QStringList names;
        for (const Row& row : q.fetchAll())
            names << row[0].toText();
        ComboBox1->addItems(names);
        ComboBox2->addItems(names);
    } catch (const DbError& e) {
        // After a failed read, both combo boxes stay empty but editable, and the preset below
        // still applies.
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    // Clearing the selection makes the preset text below what is shown; without a preset both
    // boxes show empty.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    if (const std::optional<GroupChoice> choice = SplitGroupChoice(groups_)) {
        ComboBox1->setEditText(choice->group);
        ComboBox2->setEditText(choice->subgroup);
    }
}

void TForm86::SpeedButton1Click() {
    accept();
}

QString TForm86::ChosenGroupText() const {
    // The result always holds '#', even when both boxes are empty, which gives "#".
    return ComboBox1->currentText() + u'#' + ComboBox2->currentText();
}
