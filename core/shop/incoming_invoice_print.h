#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// What the incoming invoice window hands to its printout: the header fields as shown and the
// print list, one entry per grid line: row number, name and code, brand, quantity, purchase
// price, sum.
struct IncomingInvoicePrint {
    QString number;
    QDate date;
    QString supplier;
    QString total;    // the invoice total as shown
    QString currency; // the label beside the total
    std::vector<QStringList> entries;
};

// The printout (24) takes the invoice and shows it in the print preview. It is no window of its
// own (a hidden widget child of the main window would lie over its menu bar and take the clicks
// there), so it is installed here rather than registered in Forms.
class IncomingInvoicePrinter {
public:
    virtual ~IncomingInvoicePrinter() = default;
    virtual void PreviewInvoice(const IncomingInvoicePrint& invoice, QWidget* parent) = 0;
};

// The installed printout; null, the invoice window prints nothing.
IncomingInvoicePrinter* InstalledIncomingInvoicePrinter();
void SetIncomingInvoicePrinter(IncomingInvoicePrinter* printer);
