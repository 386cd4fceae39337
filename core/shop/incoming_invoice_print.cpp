/*
 * Keeps the installed invoice printout in one pointer, which each SetIncomingInvoicePrinter call
 * replaces.
 */
#include "incoming_invoice_print.h"

namespace {
IncomingInvoicePrinter* installed = nullptr;
}

IncomingInvoicePrinter* InstalledIncomingInvoicePrinter() {
    return installed;
}

void SetIncomingInvoicePrinter(IncomingInvoicePrinter* printer) {
    installed = printer;
}
