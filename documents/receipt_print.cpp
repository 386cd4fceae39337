#include "receipt_print.h"

#include "core/base/number_text.h"

ReceiptPrint MakeReceiptPrint(const SalesReceiptHeader& header,
                              const std::vector<SalesReceiptLine>& lines) {
    ReceiptPrint print;
    print.header = header;
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesReceiptLine& line = lines[i];
        print.entries.push_back({QString::number(i + 1), line.name + " " + line.code, line.unit,
                                 line.quantity, line.price, line.sum});
    }
    print.total = AmountToText(ReceiptTotal(lines));
    return print;
}

QString ShortDateText(const QDate& date) {
    return date.toString("dd.MM.yyyy");
}
