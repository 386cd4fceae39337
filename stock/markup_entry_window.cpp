/*
 * Edits one entry of a markup list in a modal dialog. The opener sets the mode, hands over a
 * pointer to the list and the selected index through SetTarget, and shows the dialog. Each showing
 * clears the fields and picks the caption label and numeric input for the mode; in the edit modes
 * it also loads the selected entry. Saving checks both fields, replaces or appends the entry in
 * the list it was given, re-sorts price bands and closes with accept.
 */
#include "markup_entry_window.h"

#include "core/ui/enter_moves_on.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

TForm21::TForm21(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("Наценка"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("Наценка %:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    InstallNumericInput(Edit2);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Сохранить"));
    SpeedButton1->setToolTip(QStringLiteral("Сохранить наценку"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm21::SpeedButton1Click);
    // Enter in the two edits is handed to EnterMovesOn with saving as the closing action, so the
    // form can be filled from the keyboard alone.
    EnterMovesOn({Edit1, Edit2}, [this] { SpeedButton1Click(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit2, 1, 1);
    layout->addWidget(SpeedButton1, 2, 1, Qt::AlignRight);
}

void TForm21::SetTarget(std::vector<MarkupEntry>* list, int selected) {
    list_ = list;
    selected_ = selected;
}

void TForm21::showEvent(QShowEvent* event) {
    // Only shows the application asked for reset the fields; a spontaneous show from the window
    // system leaves the clerk's typing in place.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm21::FormShow() {
    Edit1->clear();
    Edit2->clear();
    if (mode_ <= 2)
        Label1->setText(QStringLiteral("Наименование:"));
    else if (mode_ <= 4)
        Label1->setText(QStringLiteral("Производитель:"));
    else
        Label1->setText(QStringLiteral("Зак.цена:"));
    // A threshold is a number; names and brands are free text.
    if (PriceList())
        InstallNumericInput(Edit1);
    else
        RemoveNumericInput(Edit1);
    // The index is checked against the list, so a stale selection leaves the fields empty as in an
    // add.
    if (EditMode() && list_ && selected_ >= 0 && selected_ < int(list_->size())) {
        Edit1->setText((*list_)[size_t(selected_)].caption);
        Edit2->setText((*list_)[size_t(selected_)].percent);
    }
    // Focus goes to the first empty field; with both filled, it goes to the percent with the
    // cursor at its end.
    if (Edit1->text().isEmpty()) {
        Edit1->setFocus();
    } else if (Edit2->text().isEmpty()) {
        Edit2->setFocus();
    } else {
        Edit2->setFocus();
        Edit2->setCursorPosition(int(Edit2->text().size()));
    }
}

void TForm21::SpeedButton1Click() {
    const QString caption = Edit1->text();
    if (caption.isEmpty() || caption == QLatin1String(" ")) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Укажите нужные данные!"));
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().isEmpty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Укажите нужные данные!"));
        Edit2->setFocus();
        return;
    }
    if (list_) {
        const MarkupEntry entry{caption, Edit2->text()};
        // An edit whose index lies outside the list falls through to an append.
        if (EditMode() && selected_ >= 0 && selected_ < int(list_->size()))
            (*list_)[size_t(selected_)] = entry;
        else
            list_->push_back(entry);
        // The band lookup walks the thresholds upwards; the list shows the order it uses.
        if (PriceList())
            SortPriceBands(*list_);
    }
    accept();
}
