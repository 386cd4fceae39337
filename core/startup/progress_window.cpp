/*
 * Builds a fixed 260×80 dialog with one centred label starting at 0%, which RunGroupConversion
 * rewrites as the conversion proceeds.
 */
#include "progress_window.h"

#include <QLabel>
#include <QVBoxLayout>

TForm87::TForm87(QWidget* parent) : QDialog(parent), Label1(new QLabel(this)) {
    setObjectName("Form87");
    setWindowTitle(QStringLiteral("Оптимизация БД"));
    Label1->setObjectName("Label1");
    Label1->setText(QStringLiteral("Выполнено: 0%"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(Label1);
    setFixedSize(260, 80);
}
