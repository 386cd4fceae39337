#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/shop/currency_rate.h"
#include "core/shop/incoming_invoice.h"

#include <QString>
#include <vector>

class Database;

// Who owes whom: the sales on credit (SALES rows whose payment form is "Долг" in any letters)
// and the incoming invoices on credit (PRIHOD lines grouped into invoices). Paying rewrites the
// payment form to "Оплачено"; there are no partial payments.

// The debts of a month: the first and last day as :Name_param1, :Name_param2, "ДОЛГ" as
// :Name_param3.
extern const char* const ClientDebtsMonthSql;
enum class ClientDebtSearch { Client, Name };
// "ДОЛГ" as :Name_param1, the text as typed as :Name_param2; no month.
QString ClientDebtsSearchSql(ClientDebtSearch by);

// The invoices on credit of a month (:Name_param1, :Name_param2, "ДОЛГ" as :Name_param3).
extern const char* const SupplierDebtsMonthSql;
// The invoices on credit of the suppliers whose name holds :Name_param2 ("ДОЛГ" as
// :Name_param1), of every month.
extern const char* const SupplierDebtsSearchSql;

constexpr const char* DebtForm = "ДОЛГ";
constexpr const char* PaidForm = "Оплачено";

enum class PaymentResult {
    Paid,
    AlreadyPaid, // another workstation paid it meanwhile
    Gone,        // the sale was returned or deleted meanwhile
};

// Marks the sale `saleId` paid (FORMA "Оплачено", DOLG 0) in one transaction over its row read
// `with lock`, and only if it is still a debt: a debt paid twice is paid once. Throws DbError.
PaymentResult PayClientDebt(Database& db, qint64 saleId);

// Marks every line of the invoice paid in one transaction: all of them or, on a failure, none.
// Returns the number of lines paid; 0 when none of the invoice is on credit any more (paid
// meanwhile on another workstation). Throws DbError.
int PayInvoice(Database& db, const InvoiceKey& key);

// The sum of ZSUMA over the shown sales: the whole sale sum counts as debt.
Decimal ClientDebtTotal(const std::vector<Row>& rows);
// The invoices' sums in the local currency, each at the stored rate of its currency.
Decimal SupplierDebtTotal(const std::vector<Row>& rows, const CurrencyRates& rates);
