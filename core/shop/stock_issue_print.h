#pragma once

#include <QStringList>
#include <vector>

class QWidget;

// What the stock issue journal hands to its printout: the print list, one entry per line of the
// journal's list, each carrying in order the issue date, seller, name, maker, article,
// analogues, car, quantity, purchase price, sale price, sale sum, payment unit and barcode, as
// the list shows them.
struct StockIssuePrint {
    enum Field {
        Date,
        Seller,
        Name,
        Maker,
        Article,
        Analogues,
        Car,
        Quantity,
        PurchasePrice,
        SalePrice,
        SaleSum,
        PaymentUnit,
        Barcode,
        FieldCount
    };
    std::vector<QStringList> entries;
};

// The printout (85) takes the list and shows it in the print preview. It is no window of its own
// (a hidden widget child of the main window would lie over its menu bar and take the clicks
// there), so app/ installs it here rather than registering it in Forms.
class StockIssuePrinter {
public:
    virtual ~StockIssuePrinter() = default;
    virtual void PreviewIssueList(const StockIssuePrint& list, QWidget* parent) = 0;
};

// The installed printout; while there is none, the journal's print command is disabled.
StockIssuePrinter* InstalledStockIssuePrinter();
void SetStockIssuePrinter(StockIssuePrinter* printer);
