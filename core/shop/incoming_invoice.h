#pragma once

#include "core/db/row.h"

#include <QString>
#include <vector>

class Database;
class Query;

// An incoming invoice is the PRIHOD lines that share supplier, currency, payment form, invoice
// number and date: the invoice list and the debts window both name one by these five values.
struct InvoiceKey {
    Value supplier; // ZPOSTAVKA
    Value currency; // ZODOPLATI
    Value form;     // FORMA
    Value number;   // NUMNKL
    Value date;     // ZDATE
};
// The key of a list row that holds those five columns (null stays null).
InvoiceKey InvoiceKeyOf(const Row& listRow);

// The lines of the invoice, in the order they were received: "SELECT * FROM PRIHOD WHERE" the
// five values match, compared with `is not distinct from` so that a key value that is null
// matches the lines where it is null, and such an invoice can be viewed, paid and deleted like
// any other. :Name_param1 .. :Name_param5 as SetInvoiceKey binds them.
extern const char* const InvoiceLinesSql;
void SetInvoiceKey(Query& query, const InvoiceKey& key);
std::vector<Row> InvoiceLines(Database& db, const InvoiceKey& key);

// The invoice window (registered as 23) as other windows open it: the invoice to show and its
// total as their list gave it.
class IncomingInvoiceViewer {
public:
    virtual ~IncomingInvoiceViewer() = default;
    virtual void SetInvoice(const InvoiceKey& key, const QString& total) = 0;
};
