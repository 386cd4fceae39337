/*
 * Builds a frameless, stay-on-top dialog sized to its picture. Each show made by the program
 * starts the single-shot 500 ms timer, and its timeout closes the window. A hide made by the
 * program stops the timer, so a window closed some other way leaves no timeout pending for a later
 * showing.
 */
#include "splash_window.h"

#include "core/startup/core_resources.h"

#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormSplash::TFormSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Image1(new QLabel(this)), Timer1(new QTimer(this)) {
    InitCoreResources();
    setObjectName("FormSplash");
    setWindowTitle(QStringLiteral("Торговля и услуги"));
    Image1->setObjectName("Image1");
    Image1->setPixmap(QPixmap(QStringLiteral(":/core/resources/splash.png")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // A null pixmap has size 0×0, so an unloadable picture gives an empty window.
    setFixedSize(Image1->pixmap().size());

    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFormSplash::Timer1Timer);
}

void TFormSplash::FormShow() {
    Timer1->start();
}

void TFormSplash::Timer1Timer() {
    close();
}

void TFormSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormSplash::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        Timer1->stop();
    QDialog::hideEvent(event);
}
