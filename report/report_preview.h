#pragma once

#include "report/page_model.h"
#include "report/report_layout.h"

#include <QPrintPreviewDialog>
#include <functional>

class QAction;
class QProgressBar;

// The print preview every printout opens: the prepared pages, the preview's own print command
// (which prints the same pages), "Сохранить в PDF" on its tool bar for documents sent by mail, and
// under the pages the progress of the preparation (entries laid out x 100 / entries).
class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // Prepares `layout` at once; the layout is not used afterwards.
    explicit ReportPreview(ReportLayout& layout, QWidget* parent = nullptr);

    const PreparedReport& report() const { return report_; }
    QAction* SaveToPdfAction; // "Сохранить в PDF"
    QProgressBar* Progress;

    // Asks for a file name and writes the pages there; an error box when they cannot be written.
    void SaveToPdfClick();

private:
    PreparedReport report_;
};

constexpr const char* ReportPreviewTitle = " Предпросмотр печати";
constexpr const char* SaveToPdfCaption = "Сохранить в PDF";

// Prepares `layout` and shows it in the preview through the modal seam; returns the preview's
// result.
int ShowReportPreview(ReportLayout& layout, QWidget* parent = nullptr);

// Chooses the PDF file to save to: a file dialog on the desktop; tests put a function in its
// place. Empty when the clerk cancels.
using PdfPathChooser = std::function<QString(QWidget* parent)>;
void SetPdfPathChooser(PdfPathChooser chooser); // an empty one puts the file dialog back
