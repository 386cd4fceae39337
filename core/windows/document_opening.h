#pragma once

#include "core/shop/goods_line_target.h"

// Opens the document window registered under `form` (the sales receipt, the invoice, the waybill)
// modally with `lines` written into it, as the sale window's and the basket's "Документ" menus do.
// Modal, because the opener is: a window shown beside a modal one would take no input, and the
// clerk's typing would go to the opener behind it. Does nothing when that window is not part of
// the program.
void ShowDocumentWithLines(int form, HandedLines lines);
