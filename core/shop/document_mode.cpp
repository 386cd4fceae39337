/*
 * Keeps one program-wide document mode in a function-local static, starting as New.
 */
#include "document_mode.h"

namespace {

DocumentMode& Mode() {
    static DocumentMode mode = DocumentMode::New;
    return mode;
}

} // namespace

DocumentMode CurrentDocumentMode() {
    return Mode();
}

void SetDocumentMode(DocumentMode mode) {
    Mode() = mode;
}
