#pragma once

// How a document window was opened, shared by the documents journal (which sets it right before
// showing a window to load a stored document) and the document windows (which read it on show
// and put it back to New when they close). One value for the whole program: only one document
// window is shown at a time.
enum class DocumentMode {
    New,
    OpenInvoice,
    OpenWaybill,
    OpenSalesReceipt,
    OpenCashOrder,
    OpenReturnWaybill,
};

DocumentMode CurrentDocumentMode();
void SetDocumentMode(DocumentMode mode);
