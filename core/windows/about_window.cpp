/*
 * Builds the about dialog in its constructor: three centred labels for the name, the version and a
 * description sit above an OK button that accepts the dialog, in a window of fixed width.
 */
#include "about_window.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm79::TForm79(QWidget* parent) : QDialog(parent) {
    // Each widget's object name matches its member name, so it can be found with findChild.
    setObjectName(QStringLiteral("Form79"));
    setWindowTitle(QStringLiteral("О программе"));

    Label1 = new QLabel(QString::fromUtf8(ProgramName), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    // Starting from the label's inherited font makes the size follow the default font; for
    // example, 9 points becomes 14.4.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QString::fromUtf8(Version), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(QStringLiteral("Учёт товара на складах, приход и продажа запчастей, "
                                       "корзина и заказы покупателей, долги, документы магазина "
                                       "и статистика закупок и продаж."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // With the fixed width, word wrap breaks the long description over several lines instead of
    // widening the window.
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignCenter);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button it is pressed by Enter, closing the dialog as Accepted.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addSpacing(6);
    layout->addWidget(Button1, 0, Qt::AlignCenter);
    // Only the width is fixed; the height follows the layout.
    setFixedWidth(380);
}
