#pragma once

#include "report/page_model.h"

class QPagedPaintDevice;
class QPainter;

// Paints one page of a prepared report with the paper's top left corner at the painter's origin,
// millimetres turned into the device's dots by its resolution, so the same page comes out alike
// on the screen, a printer, a PDF file or a picture.
void RenderPage(const Page& page, QPainter& painter);

// Every page on a paged device (printer, PDF writer), the device first set to the report's paper
// without margins; false when painting could not begin or a page could not be started.
bool RenderReport(const PreparedReport& report, QPagedPaintDevice& device);

// A PDF file of the report; false when it could not be written.
bool SaveReportPdf(const PreparedReport& report, const QString& path);
