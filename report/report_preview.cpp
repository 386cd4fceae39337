/*
 * Builds the print preview every printout opens. The constructor lays the layout out once, moving
 * the progress bar through the progress callback. It keeps the prepared pages in report_, so
 * painting, printing and saving as PDF all use those same pages without laying them out again. The
 * PDF file name comes from a replaceable chooser kept in a function-local static.
 * SetPdfPathChooser swaps that chooser, and when it is empty ChoosePdfPath falls back to the save
 * dialog.
 */
#include "report/report_preview.h"

#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "report/render.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QToolBar>

namespace {

// Created empty on first use and shared by every preview until SetPdfPathChooser replaces it.
PdfPathChooser& InstalledChooser() {
    static PdfPathChooser chooser;
    return chooser;
}

QString ChoosePdfPath(QWidget* parent) {
    // An empty std::function tests false, so the file dialog is used until a chooser is installed.
    if (InstalledChooser())
        return InstalledChooser()(parent);
    return QFileDialog::getSaveFileName(parent, QString::fromUtf8(SaveToPdfCaption), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

} // namespace

void SetPdfPathChooser(PdfPathChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

ReportPreview::ReportPreview(ReportLayout& layout, QWidget* parent) : QPrintPreviewDialog(parent) {
    setWindowTitle(QString::fromUtf8(ReportPreviewTitle));
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    // The bar joins the dialog only when its layout is a box layout; otherwise it is created but
    // not placed.
    if (auto* box = qobject_cast<QBoxLayout*>(this->layout()))
        box->addWidget(Progress);

    SaveToPdfAction = new QAction(QString::fromUtf8(SaveToPdfCaption), this);
    if (auto* toolBar = findChild<QToolBar*>()) {
        toolBar->addSeparator();
        toolBar->addAction(SaveToPdfAction);
    } else {
        addAction(SaveToPdfAction);
    }
    connect(SaveToPdfAction, &QAction::triggered, this, [this] { SaveToPdfClick(); });

    // The bar ends at 100 even when the callback never fires, as with a layout that has no
    // entries.
    report_ = PrepareReport(layout, [this](int percent) { Progress->setValue(percent); });
    Progress->setValue(100);

    // Full page puts the origin at the paper corner, so the prepared page coordinates are measured
    // from the sheet edge.
    printer()->setFullPage(true);
    printer()->setPageLayout(report_.setup.pageLayout());
    // paintRequested fires for the preview and for printing, so both draw report_.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { RenderReport(report_, *target); });
}

void ReportPreview::SaveToPdfClick() {
    QString path = ChoosePdfPath(this);
    if (path.isEmpty())
        return;
    // A name with no suffix gets one, so "check" is saved as "check.pdf". A name with any suffix
    // keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (!SaveReportPdf(report_, path))
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Не удалось сохранить файл ") + path);
}

int ShowReportPreview(ReportLayout& layout, QWidget* parent) {
    ReportPreview preview(layout, parent);
    return ShowModal(&preview);
}
