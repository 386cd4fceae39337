/*
 * Looks up a window by form number, hands it goods lines if it can take them, and then shows it
 * modally.
 */
#include "document_opening.h"

#include "core/ui/forms.h"
#include "core/ui/modal.h"

void ShowDocumentWithLines(int form, HandedLines lines) {
    QWidget* window = Forms::Get(form);
    auto* target = dynamic_cast<GoodsLineTarget*>(window);
    // A window that is not a GoodsLineTarget, or a null one, gets no lines and is not shown.
    if (!target)
        return;
    target->HandLines(std::move(lines));
    ShowModal(window);
}
