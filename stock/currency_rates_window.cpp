/*
 * Shows and saves the two rates. Each show the program asks for fills the fields from the
 * database, formatted as amounts. The save button parses both, stores them with SaveCurrencyRates,
 * then refreshes the open price displays. The dialog closes after a save attempt whether or not it
 * succeeded.
 */
#include "currency_rates_window.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "core/shop/price_display.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "currency_rates_store.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

TForm96::TForm96(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form96"));
    setWindowTitle(QStringLiteral("Курс валют"));
    Label1 = new QLabel(QStringLiteral("$"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    InstallNumericInput(Edit1);
    Label2 = new QLabel(QStringLiteral("Euro"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    InstallNumericInput(Edit2);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Сохранить "));
    SpeedButton1->setToolTip(QStringLiteral("Сохранить курс валют"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm96::SpeedButton1Click);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit2, 1, 1);
    layout->addWidget(SpeedButton1, 2, 1, Qt::AlignRight);
}

void TForm96::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm96::FormShow() {
    BusyCursor cursor;
    Database& db = Forms::DataModule().IBDatabase1;
    try {
        // Each rate is read by its currency key; an error on the dollar leaves the euro field
        // unread.
        Edit1->setText(AmountToText(CurrencyRate(db, QStringLiteral("$"))));
        Edit2->setText(AmountToText(CurrencyRate(db, QStringLiteral("Euro"))));
    } catch (const DbError& e) {
        cursor.restore();
        ShowError(QStringLiteral("Ошибка чтения данных"), e.message());
    }
}

void TForm96::SpeedButton1Click() {
    Database& db = Forms::DataModule().IBDatabase1;
    try {
        // Both texts are parsed before anything is stored, so a bad euro also keeps the dollar
        // from being saved.
        SaveCurrencyRates(db, ParseNumberText(Edit1->text()), ParseNumberText(Edit2->text()));
    } catch (const AppError& e) { // the database's refusal, or a rate too large to store
        ShowError(QStringLiteral("Ошибка сохранения курса валют"), e.message());
        // The dialog closes even after a failed save; the message is the only sign of the failure.
        accept();
        return;
    }
    try {
        // Runs only after the rates are stored, so the displays convert with the new rates. A read
        // error here does not undo the save.
        RefreshPriceDisplays();
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка чтения данных"), e.message());
    }
    accept();
}
