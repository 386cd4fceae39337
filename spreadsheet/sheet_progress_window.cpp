#include "sheet_progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

SheetProgressWindow::SheetProgressWindow(int expectedRows, QWidget* parent)
    : QDialog(parent), Label1(new QLabel(this)), expectedRows_(expectedRows) {
    setObjectName("SheetProgressWindow");
    setWindowTitle(QStringLiteral("Экспорт в Ms Excel"));
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(Label1);
    setFixedSize(300, 80);
    setRows(0);
}

void SheetProgressWindow::setRows(int rows) {
    QString text = QStringLiteral("Записано строк: ") + QString::number(rows);
    if (expectedRows_ >= 0)
        text += QStringLiteral(" из ") + QString::number(expectedRows_);
    Label1->setText(text);
    // One thread: the window paints only when its events are let through; the clerk's input
    // is held back so that no command starts in the middle of the export.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
