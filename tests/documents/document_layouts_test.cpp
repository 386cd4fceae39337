// The VAT arithmetic of the invoice and the waybill, the Latvian long date, and the page models
// of the four printouts, with their PDF read back by an independent reader.
#include "documents/amount_in_words.h"
#include "documents/invoice.h"
#include "documents/invoice_layout.h"
#include "documents/return_waybill.h"
#include "documents/waybill.h"
#include "documents/waybill_layout.h"
#include "report/render.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the documents' money arithmetic and their printouts against fixed expected texts. The VAT
// cases pass hand-made lines to InvoiceTotals or MakeWaybillPrint and compare the totals, plus the
// printed net prices for the waybill. Each page case builds a fresh layout, runs it through
// PrepareReport and compares the page's texts in reading order. The same layout is then saved as
// PDF and read back with pdftotext, whose words must match the expected ones. Smaller tests cover
// the waybill's rate parser, the long date, the invoice's discount line and the return waybill's
// refusal of an amount too large for words.
const QDate LayoutDay(2024, 3, 5);

// Builds a line from its parts, with the sum computed by LineSumText from the price and quantity
// texts, so each case names only price and quantity. The unit is always "шт." and the last field
// is left empty.
DocumentLine LayoutLine(const QString& name, const QString& code, const QString& quantity,
                        const QString& price) {
    return {name, code, "шт.", quantity, price, LineSumText(price, quantity), {}};
}

// One arithmetic case: kind picks the function under test, rate is read only on the waybill path,
// and netPrice holds each printed entry's price and sum in turn.
struct VatCase {
    const char* name;
    const char* kind; // "invoice" or "waybill"
    std::vector<DocumentLine> lines;
    bool withVat;
    const char* rate;
    QStringList totals;   // total, VAT, total with VAT
    QStringList netPrice; // the waybill's printed prices
};

class VatTest : public ::testing::TestWithParam<VatCase> {};

TEST_P(VatTest, TotalsAsPrinted) {
    const VatCase& c = GetParam();
    if (QString(c.kind) == "invoice") {
        const DocumentTotals t = InvoiceTotals(c.lines, c.withVat);
        EXPECT_EQ(QStringList({t.total, t.vat, t.totalWithVat}), c.totals);
        return;
    }
    // The waybill gets an empty header, since only its amounts are checked.
    const WaybillPrint print = MakeWaybillPrint({}, c.lines, c.withVat, c.rate);
    const DocumentTotals& t = print.totals;
    EXPECT_EQ(QStringList({t.total, t.vat, t.totalWithVat}), c.totals);
    // Collected as price, sum, price, sum and so on, so one list covers every entry.
    QStringList prices;
    for (const DocumentPrintEntry& e : print.entries)
        prices << e.price << e.sum;
    EXPECT_EQ(prices, c.netPrice);
}

// The invoice adds 20% on top, so 10,01 gives 2,00 VAT and 12,01. The waybill's price is gross,
// and its net is the price less the rate's share: 100 at 21 gives 79 net and 21 VAT. With 2×12,5
// and 3×0,99 the gross is 27,96 and the VAT 27,96×0,21 = 5,8716, printed 5,87, leaving 22,09 net.
// The first net price, 12,5×0,79 = 9,875, prints as 9,87, while its sum 19,75 comes from the
// unrounded net. Without VAT the rate is ignored and the net equals the gross.
INSTANTIATE_TEST_SUITE_P(
    Documents, VatTest,
    ::testing::Values(
        // The invoice's fifth on top, on the cut texts.
        VatCase{"Invoice1001",
                "invoice",
                {LayoutLine("a", "1", "1", "10,01")},
                true,
                "",
                {"10,01", "2,00", "12,01"},
                {}},
        VatCase{"Invoice100",
                "invoice",
                {LayoutLine("a", "1", "2", "30"), LayoutLine("b", "2", "1", "40")},
                true,
                "",
                {"100", "20", "120"},
                {}},
        VatCase{"InvoiceWithoutVat",
                "invoice",
                {LayoutLine("a", "1", "1", "100")},
                false,
                "",
                {"100", "0", "100"},
                {}},
        // The waybill's net prices from gross at the typed rate.
        VatCase{"Waybill21",
                "waybill",
                {LayoutLine("a", "1", "1", "100")},
                true,
                "21",
                {"79", "21", "100"},
                {"79", "79"}},
        VatCase{"Waybill20",
                "waybill",
                {LayoutLine("a", "1", "1", "100")},
                true,
                "20",
                {"80", "20", "100"},
                {"80", "80"}},
        VatCase{"WaybillTwoLines",
                "waybill",
                {LayoutLine("a", "1", "2", "12,5"), LayoutLine("b", "2", "3", "0,99")},
                true,
                "21",
                {"22,09", "5,87", "27,96"},
                {"9,87", "19,75", "0,78", "2,34"}},
        VatCase{"WaybillWithoutVat",
                "waybill",
                {LayoutLine("a", "1", "1", "100")},
                false,
                "21",
                {"100", "0", "100"},
                {"100", "100"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rate must parse as a number from 0 to 100 inclusive. Empty, blank, above 100 and a fraction
// past 100 each give no value.
TEST(WaybillVatRate, ANumberFrom0To100) {
    EXPECT_EQ(WaybillVatRate("21"), std::optional<Decimal>(Decimal(21)));
    EXPECT_EQ(WaybillVatRate("0"), std::optional<Decimal>(Decimal(0)));
    EXPECT_EQ(WaybillVatRate("100"), std::optional<Decimal>(Decimal(100)));
    for (const char* bad : {"", " ", "150", "100,01"})
        EXPECT_FALSE(WaybillVatRate(bad)) << bad;
}

// The argument is a dd.MM.yyyy text. The result puts the year first, then "gada", the two-digit
// day with its leading zero, and the month's name from this table.
TEST(LatvianLongDate, EveryMonth) {
    const char* months[] = {"janvari", "februari", "marta",     "aprili",  "maija",    "junija",
                            "julija",  "augusta",  "septembri", "oktobri", "novembri", "decembri"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(LatvianLongDate(QDate(2024, m, 5).toString("dd.MM.yyyy")),
                  QString("2024. gada 05. ") + months[m - 1]);
    EXPECT_EQ(LatvianLongDate("05.03.2024"), "2024. gada 05. marta");
    EXPECT_EQ(LatvianLongDate("31.12.1999"), "1999. gada 31. decembri");
}

// The fields in order: the first name prints as the recipient, the second as the payer, the third
// as the supplier, and the last date as the payment term, as the invoice page case shows.
InvoiceHeader SampleInvoice() {
    return {"12", LayoutDay, "ООО Ромашка", "ООО Лютик", "Магазин", QDate(2024, 3, 20)};
}

// Every requisite gets a distinct text, so the page test can tell where each one lands;
// amountInWords is printed as given.
WaybillHeader Waybill() {
    WaybillHeader h;
    h.number = "7";
    h.date = LayoutDay;
    h.supplier = {"Veikals SIA", "Iela 1", "Banka", "SWFT", "4000", "LV00"};
    h.recipient = {"Pircejs SIA", "Iela 2", "Banka 2", "SWF2", "5000", "LV11"};
    h.terms = "30 dienas";
    h.description = "Pardosana";
    h.carrier = "Auto";
    h.driver = "Janis AB123";
    h.amountInWords = "simts eiro";
    return h;
}

// Two lines whose sums are 25 and 120, 145 in all, shared by the three sale printouts.
std::vector<DocumentLine> Lines() {
    return {LayoutLine("Фильтр масляный", "OC90", "2", "12,5"),
            LayoutLine("Свеча", "SP77", "3", "40")};
}

// make builds a new layout on each call, so both tests of a case get their own object.
struct PageCase {
    const char* name;
    std::function<std::unique_ptr<ReportLayout>()> make;
    QStringList expected; // the texts in reading order
};

std::vector<PageCase> PageCases() {
    // Totals follow the VAT flag, and the entries come from DocumentPrintEntries, whose prices and
    // sums print with two decimals in the expected texts.
    const auto invoicePrint = [](bool vat) {
        InvoicePrint p;
        p.header = SampleInvoice();
        p.entries = DocumentPrintEntries(Lines());
        p.totals = InvoiceTotals(Lines(), vat);
        return p;
    };
    // The waybill's signature block, read across both columns row by row, so each label appears
    // twice. The date is the waybill's date in long form.
    const QStringList signatures = {"Izsniedza:",
                                    "Saņēma:",
                                    "Vārds, uzvārds: ____________________",
                                    "Vārds, uzvārds: ____________________",
                                    "Preču izniegšanas datums:",
                                    "Preču izniegšanas datums:",
                                    "2024. gada 05. marta",
                                    "2024. gada 05. marta",
                                    "Paraksts:",
                                    "Paraksts:"};
    // Invoice: 145 plus 20% VAT of 29,00 gives 174,00, and the discount reads 0% because none is
    // ticked. The Latvian invoice is built without VAT, so PVN prints 0,00 under its fixed 20%
    // label, and its unit prints "Gb." instead of the line's unit. Waybill at 21%: 40×0,79 = 31,60
    // net and 3×31,60 = 94,80; 145 gross gives VAT 30,45 and net 114,55.
    return {
        {"Invoice",
         [=] { return std::make_unique<TForm55>(invoicePrint(true)); },
         {"Поставщик:Магазин",
          "Получатель:ООО Ромашка",
          "Плательщик:ООО Лютик",
          "Счет-фактура №12",
          "от:05.03.2024",
          "№",
          "Наименование",
          "Ед.изм.",
          "Кол.",
          "Цена",
          "Сумма",
          "1",
          "Фильтр масляный OC90",
          "шт.",
          "2",
          "12,50",
          "25,00",
          "2",
          "Свеча SP77",
          "шт.",
          "3",
          "40,00",
          "120,00",
          "Итого:",
          "145,00",
          "В т.ч.НДС:",
          "29,00",
          "Всего:",
          "174,00",
          "Всего на сумму:",
          "сумма прописью",
          "Отпущено:",
          "Получено:",
          "Оплатить до: 20.03.2024",
          "Скидка: 0%"}},
        {"LatvianInvoice",
         [=] {
             ShopDetails shop;
             shop.name = "Veikals SIA";
             shop.address = "Iela 1";
             shop.regNumber = "4000";
             // This printout's supplier block comes from the shop and bank details given here, not
             // from the invoice header.
             return std::make_unique<LatvianInvoiceLayout>(
                 invoicePrint(false), LatvianSupplier{shop, "Banka", "SWFT", "LV00"});
         },
         {"Rekins – faktura, Nr. 12",
          "Datums: 05.03.2024",
          "Piegādātājs: ",
          "Veikals SIA",
          "Reg. Nr. 4000",
          "Jur. adrese: Iela 1",
          "Banka: Banka",
          "SWIFT: SWFT",
          "Konts: LV00",
          "Sanemejs:ООО Лютик",
          "Samaksat lidz: : 20.03.2024",
          "Nr. p.k.",
          "Nosaukums",
          "Mērv.",
          "Cena",
          "Daudz.",
          "Summa",
          "1",
          "Фильтр масляный OC90",
          "Gb.",
          "12,50",
          "2",
          "25,00",
          "2",
          "Свеча SP77",
          "Gb.",
          "40,00",
          "3",
          "120,00",
          "Kopā:",
          "145,00",
          "PVN (20%):",
          "0,00",
          "Kopā ar PVN:",
          "145,00",
          "Kopā par summu:",
          "(summa vārdiem)",
          "Izsniedza:",
          "Saņēma:"}},
        {"Waybill",
         [] { return std::make_unique<TForm57>(MakeWaybillPrint(Waybill(), Lines(), true, "21")); },
         QStringList{"Pavadzime Nr. 7",
                     "2024. gada 05. marta",
                     "Nosūtītājs:",
                     "Saņēmējs:",
                     "Veikals SIA",
                     "Pircejs SIA",
                     "Juridiska adrese: Iela 1",
                     "Iela 2",
                     "Banka",
                     "Banka 2",
                     "Swift SWFT",
                     "SWF2",
                     "4000",
                     "5000",
                     "LV00",
                     "LV11",
                     "Samaksas veids un kartiba 30 dienas",
                     "Saimnieciska darijuma apraksts: Pardosana",
                     "Precu parvadatajs: Auto",
                     "Transp. lidz. vaditajs un Nr.: Janis AB123",
                     "Prece",
                     "Mērvienība",
                     "Daudzums",
                     "Cena",
                     "Summa",
                     "OC90 Фильтр масляный",
                     "шт.",
                     "2",
                     "9,87",
                     "19,75",
                     "SP77 Свеча",
                     "шт.",
                     "3",
                     "31,60",
                     "94,80",
                     "Kopējā summa:",
                     "114,55",
                     "PVN 21%",
                     "30,45",
                     "Summa apmaksai:",
                     "145,00",
                     "Summa vārdiem:",
                     "simts eiro"} +
             signatures},
        {"ReturnWaybill",
         [] {
             // A single line of 1234,56: the quantity prints as 1,00, VAT as 0,00, and the amount
             // is spelt in words.
             return std::make_unique<TForm59>(
                 MakeReturnWaybillPrint({"3", LayoutDay, "Магазин", "ООО Ромашка", "Возврат брака"},
                                        {LayoutLine("Фильтр", "OC90", "1", "1234,56")}));
         },
         {"Отправитель: Магазин",
          "Получатель: ООО Ромашка",
          "Условия продажи: Возврат брака",
          "Возвратная накладная №3",
          "от: 05.03.2024",
          "№",
          "Наименование товара",
          "Ед.изм.",
          "Кол.",
          "Цена",
          "Сумма",
          "1",
          "OC90 Фильтр",
          "шт.",
          "1,00",
          "1234,56",
          "1234,56",
          "Итого:",
          "1234,56",
          "В т.ч. НДС:",
          "0,00",
          "Всего:",
          "1234,56",
          "НДС:0,00%",
          "Всего на сумму:",
          "Одна тысяча двести тридцать четыре Гривны 56 копеек",
          "Получил(а):"}},
    };
}

class DocumentLayoutTest : public ::testing::TestWithParam<PageCase> {};

// Each document must fit on one portrait page, and texts() lists the page's texts in the reading
// order the expected lists follow.
TEST_P(DocumentLayoutTest, OnePortraitPageOfTheTexts) {
    auto layout = GetParam().make();
    const PreparedReport report = PrepareReport(*layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Portrait);
    EXPECT_EQ(report.pages[0].texts(), GetParam().expected);
}

// Without pdftotext the case is skipped rather than failed.
TEST_P(DocumentLayoutTest, PdfHoldsTheSameWords) {
    const QString reader = QStandardPaths::findExecutable("pdftotext");
    if (reader.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto layout = GetParam().make();
    const QString pdf = dir.filePath("document.pdf");
    ASSERT_TRUE(SaveReportPdf(PrepareReport(*layout), pdf));
    QProcess process;
    // With -enc UTF-8 and "-" as the output file, the text goes to standard output in UTF-8, read
    // back below with fromUtf8.
    process.start(reader, {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
    // pdftotext's line and column breaks need not match the model's texts. So both sides are cut
    // into whitespace-separated words and sorted, which checks the same words with the same counts
    // but not their order.
    const QRegularExpression spaces("\\s+");
    QStringList read =
        QString::fromUtf8(process.readAllStandardOutput()).split(spaces, Qt::SkipEmptyParts);
    QStringList expected = GetParam().expected.join(' ').split(spaces, Qt::SkipEmptyParts);
    read.sort();
    expected.sort();
    EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentLayoutTest, ::testing::ValuesIn(PageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The discount the sale handed over prints in black when ticked; unticked it is there in white.
TEST(InvoiceLayout, TheDiscountLineShowsOnlyWhenTicked) {
    // Both states are built the same way: only discountTicked differs, and discount stays 5 in
    // each.
    for (const bool ticked : {false, true}) {
        InvoicePrint print;
        print.header = SampleInvoice();
        print.totals = InvoiceTotals({}, false);
        print.discountTicked = ticked;
        print.discount = "5";
        TForm55 layout(print);
        const PreparedReport report = PrepareReport(layout);
        const PageItem* line = nullptr;
        // The line is found by its prefix; if several matched, the last one would be kept.
        for (const PageItem* item : report.pages.at(0).itemsOf(ItemKind::Text))
            if (item->text.startsWith("Скидка: "))
                line = item;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text, ticked ? "Скидка: 5%" : "Скидка: 0%");
        EXPECT_EQ(line->style.color, ticked ? QColor(Qt::black) : QColor(Qt::white));
    }
}

// Beyond what words can write, the return waybill's printout is refused before any page.
TEST(ReturnWaybillLayout, AnAmountTooLargeForWordsStopsThePrintout) {
    // A price of 10^15: the totals are still computed, and the refusal comes only when TForm59 is
    // constructed.
    const ReturnWaybillPrint print =
        MakeReturnWaybillPrint({}, {LayoutLine("a", "1", "1", "1000000000000000")});
    EXPECT_EQ(print.totals.total, "1000000000000000");
    // Any other exception type is not caught here and fails the test.
    try {
        TForm59 layout(print);
        FAIL() << "no error";
    } catch (const AmountInWordsError& e) {
        EXPECT_EQ(e.message(), "Слишком большое число для суммы прописью");
    }
}

} // namespace
