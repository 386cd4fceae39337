/*
 * Keeps the installed orders printout in one pointer, which each SetOrdersPrinter call replaces.
 */
#include "orders_print.h"

namespace {
OrdersPrinter* installed = nullptr;
}

OrdersPrinter* InstalledOrdersPrinter() {
    return installed;
}

void SetOrdersPrinter(OrdersPrinter* printer) {
    installed = printer;
}
