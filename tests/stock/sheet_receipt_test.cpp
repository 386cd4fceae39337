// The spreadsheet receipt on real databases: the sheets of tests/fixtures (written by LibreOffice
// Calc) checked and booked, rows refused by their sheet row, a booking that fails storing nothing,
// and the invoices a sheet brings a second time.
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "spreadsheet/sheet_reader.h"
#include "stock/sheet_receipt.h"
#include "support/db_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QString SheetFixture(const QString& name) {
    // The path is built from the source directory, so the fixtures are found whatever the working
    // directory.
    return QDir(KORVEX_SOURCE_DIR).filePath("tests/fixtures/" + name);
}

std::string Utf8(const QString& s) {
    // toStdString yields UTF-8, so Cyrillic text in gtest messages stays readable.
    return s.toStdString();
}

// Each fixture exists in both formats, and the loops below check both against the same
// expectations.
const char* const Formats[] = {"xlsx", "xls"};

// Inserts a goods row with a placeholder name and purchase price 99, so an overwrite by the
// receipt shows.
void AddSheetItem(Database& db, const QString& code, const QString& brand, const QString& warehouse,
                  const QString& count) {
    Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA) "
                "values (gen_id(GEN_MAINLIST_ID, 1), :c, 'Старое имя', :b, :w, :n, 99)");
    q.setParams(
        {{"c", code}, {"b", brand}, {"w", warehouse}, {"n", *Decimal::parse(count.toStdString())}});
    q.execute();
}

// The goods rows as "code|brand|warehouse|count", in the order of their IDs.
QStringList Goods(Database& db) {
    QStringList rows;
    for (const Row& row :
         Query(db, "select ZCODE, ZBRAND, ZSKLAD, ZCOUNT from MAINLIST order by ID").fetchAll())
        rows << QStringList{row[0].toText(), row[1].toText(), row[2].toText(), row[3].toText()}
                    .join('|');
    return rows;
}

// Joins all columns of each row with '|'; callers only count the rows or check that there are
// none.
QStringList DumpTable(Database& db, const QString& table) {
    QStringList rows;
    for (const Row& row : Query(db, "select * from " + table + " order by ID").fetchAll()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << row[i].toText();
        rows << cells.join('|');
    }
    return rows;
}

// Matches code, brand and warehouse case-blind by comparing them in upper case. A missing item
// fails the test and yields an empty Row.
Row Item(Database& db, const QString& code, const QString& brand, const QString& warehouse) {
    Query q(db, "select * from MAINLIST where upper(ZCODE) = :c and upper(ZBRAND) = :b and "
                "upper(ZSKLAD) = :w");
    q.setParams({{"c", code.toUpper()}, {"b", brand.toUpper()}, {"w", warehouse.toUpper()}});
    const std::optional<Row> row = q.first();
    EXPECT_TRUE(row) << Utf8(code + "/" + brand + "/" + warehouse);
    return row.value_or(Row());
}

SheetReceiptCheck CheckFixture(const QString& name, SheetWarehouse warehouse) {
    return CheckSheetReceipt(ReadSheetToGrid(SheetFixture(name)), warehouse);
}

using SheetReceiptTest = DbTest;

TEST_F(SheetReceiptTest, BooksEveryRowOfTheSheetIntoItsItemAndPrihod) {
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        // The tables are emptied at the start of each format's run, so the second run does not see
        // the first run's bookings.
        db.execute("delete from MAINLIST");
        db.execute("delete from PRIHOD");
        db.execute("delete from POSTAVKA");
        // This item starts with 12,5; rows 4 and 7 add 3 and 1, so it ends at 16,5.
        AddSheetItem(db, "A1", "Bosch", "Склад1", "12,5");
        const SheetReceiptCheck check =
            CheckFixture(QStringLiteral("receipt_sheet.") + format, SheetWarehouse::FromSheet);
        ASSERT_TRUE(check.faults.empty()) << Utf8(SheetFaultsMessage(check.faults));
        // Rows 2 to 8: row 9 has no code and ends the data; row 10 below it is not part of it.
        ASSERT_EQ(check.rows.size(), 7u);
        EXPECT_EQ(check.rows.front().sheetRow, 2);
        EXPECT_EQ(check.rows.back().sheetRow, 8);

        std::vector<std::pair<int, int>> progress;
        const ReceiptPostingResult result =
            BookSheetReceipt(db, check.rows, SheetWarehouse::FromSheet, [&](int done, int total) {
                // The callback is called once per row, with the rows done and the total.
                progress.push_back({done, total});
            });
        EXPECT_EQ(result.lineCount, 7);
        // Of the seven rows, five create items (00123, 4711, A1 Febi, A1 in Склад2, X-9) and two
        // raise the existing A1 Bosch item.
        EXPECT_EQ(result.itemsAdded, 5);
        EXPECT_EQ(result.itemsRaised, 2);
        ASSERT_EQ(progress.size(), 7u);
        EXPECT_EQ(progress.back(), std::make_pair(7, 7));

        // The same code with another brand or in another warehouse is another item; rows 4 and 7
        // (other letters, a blank after the code) raise the item the database had.
        EXPECT_EQ(Goods(db),
                  (QStringList{"a1|BOSCH|склад1|16,5", "00123|Mann|Склад1|3", "4711|NGK|Склад1|2,5",
                               "A1|Febi|Склад1|1", "A1|Bosch|Склад2|2", "X-9|Castrol|Склад2|4"}));
        const Row filter = Item(db, "00123", "Mann", "Склад1");
        EXPECT_EQ(filter["ZNAME"].toText(), "Фильтр масляный");
        EXPECT_EQ(filter["ZANALOGI"].toText(), "W 712/75");
        EXPECT_EQ(filter["ZAUTO"].toText(), "А-1");
        EXPECT_EQ(filter["ZPOSTAVKA"].toText(), "Автодеталь");
        EXPECT_EQ(filter["ZDATE"].toText(), "01.02.2024");
        EXPECT_EQ(filter["ZZAKCENA"].toText(), "10,5");
        // The row's quantity is 3, so the sum is 3 × 10,5 = 31,5.
        EXPECT_EQ(filter["ZPRODCENA"].toText(), "15,75");
        EXPECT_EQ(filter["ZSUMA"].toText(), "31,5");
        EXPECT_EQ(filter["ZODOPLATI"].toText(), "Лей");
        EXPECT_EQ(filter["ZPRIMECHANIE"].toText(), "первая строка");
        EXPECT_EQ(filter["ZPHOTOS"].toText(), "есть");
        EXPECT_EQ(filter["ZNAMEPHOTOS"].toText(), "Фильтры#Масляные");
        EXPECT_EQ(filter["ZNUMNKL"].toText(), "НК-1");
        EXPECT_EQ(filter["ZSHTRIHCODE"].toText(), "4006633123457");
        // No photo was given, so the photo column stays null.
        EXPECT_TRUE(filter["PHOTO1"].isNull());
        const Row plug = Item(db, "4711", "NGK", "Склад1");
        EXPECT_EQ(plug["ZDATE"].toText(), "05.02.2024"); // typed as text
        EXPECT_EQ(plug["ZSHTRIHCODE"].toText(), "4711000000001");
        // The raised item took the last row's values, as a receipt overwrites them.
        const Row pads = Item(db, "A1", "Bosch", "Склад1");
        // 21 has replaced the 99 that AddSheetItem stored.
        EXPECT_EQ(pads["ZZAKCENA"].toText(), "21");
        EXPECT_EQ(pads["ZPRIMECHANIE"].toText(), "вторая партия");

        // One PRIHOD row per sheet row, in order, the warehouse as written, paid.
        const std::vector<Row> history = Query(db, "select * from PRIHOD order by ID").fetchAll();
        ASSERT_EQ(history.size(), 7u);
        const char* const counts[] = {"3", "2,5", "3", "1", "2", "1", "4"};
        const char* const warehouses[] = {"Склад1", "Склад1", "Склад1", "Склад1",
                                          "Склад2", "склад1", "Склад2"};
        for (size_t i = 0; i < history.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(history[i]["ZCOUNT"].toText(), counts[i]);
            EXPECT_EQ(history[i]["SKLAD"].toText(), warehouses[i]);
            EXPECT_EQ(history[i]["FORMA"].toText(), "Оплачено");
        }
        EXPECT_EQ(history[0]["NUMNKL"].toText(), "НК-1");
        EXPECT_EQ(history[0]["ANALOGI"].toText(), "W 712/75");
        EXPECT_EQ(history[0]["PRIMECHANIE"].toText(), "первая строка");
        EXPECT_EQ(history[0]["ZSUMA"].toText(), "31,5");
        EXPECT_EQ(history[6]["ZODOPLATI"].toText(), "$");
        EXPECT_EQ(history[6]["ZSUMA"].toText(), "89,6");
        EXPECT_EQ(history[6]["ZPOSTAVKA"].toText(), "Запчасти Плюс");

        // The sheet's suppliers join the directory with their currency.
        EXPECT_EQ(DumpTable(db, "POSTAVKA").size(), 2u);
        Query supplier(db, "select ODOPLATI from POSTAVKA where ZPOSTAVKA = 'Запчасти Плюс'");
        ASSERT_TRUE(supplier.first());
        EXPECT_EQ((*supplier.first())[0].toText(), "$");
    }
}

TEST_F(SheetReceiptTest, TheMainWarehouseOptionReceivesEverythingThereAndKeepsTheSheetsWarehouse) {
    AddSheetItem(db, "A1", "Bosch", "Склад1", "12,5");
    // An item already in the main warehouse, written in other letters. The booking raises it and
    // rewrites its warehouse in capitals.
    AddSheetItem(db, "a1", "BOSCH", "Главный склад", "1");
    const SheetReceiptCheck check = CheckFixture("receipt_sheet.xlsx", SheetWarehouse::Main);
    ASSERT_TRUE(check.faults.empty());
    BookSheetReceipt(db, check.rows, SheetWarehouse::Main);
    // Rows 4, 6 and 7 are one item in the main warehouse: 1 + 3 + 2 + 1; the item of Склад1 is
    // not touched.
    EXPECT_EQ(Goods(db), (QStringList{"A1|Bosch|Склад1|12,5", "a1|BOSCH|ГЛАВНЫЙ СКЛАД|7",
                                      "00123|Mann|ГЛАВНЫЙ СКЛАД|3", "4711|NGK|ГЛАВНЫЙ СКЛАД|2,5",
                                      "A1|Febi|ГЛАВНЫЙ СКЛАД|1", "X-9|Castrol|ГЛАВНЫЙ СКЛАД|4"}));
    QStringList warehouses;
    for (const Row& row : Query(db, "select SKLAD from PRIHOD order by ID").fetchAll())
        warehouses << row[0].toText();
    // PRIHOD still records each row's own warehouse, even though the goods went to the main one.
    EXPECT_EQ(warehouses,
              (QStringList{"Склад1", "Склад1", "Склад1", "Склад1", "Склад2", "склад1", "Склад2"}));
}

// --- Rows refused before anything is written
// ------------------------------------------------------

TEST_F(SheetReceiptTest, ABadDateInRowFiveIsNamedAndNothingPasses) {
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        // 31.02.2024 has the right form but is not a real day, so it is reported as a date fault.
        const SheetReceiptCheck check =
            CheckFixture(QStringLiteral("receipt_bad_date.") + format, SheetWarehouse::FromSheet);
        ASSERT_EQ(check.faults.size(), 1u);
        EXPECT_EQ(check.faults[0].sheetRow, 5);
        EXPECT_EQ(Utf8(check.faults[0].reason),
                  "столбец G: дата «31.02.2024» не по форме ДД.ММ.ГГГГ");
        const QString message = SheetFaultsMessage(check.faults);
        // The message says that nothing was written and names the row and the column.
        EXPECT_TRUE(message.contains("ничего не записано")) << Utf8(message);
        EXPECT_TRUE(message.contains("Строка 5, столбец G")) << Utf8(message);
    }
}

// A sheet with the titles in row 1 and `rows` from row 2; every cell not given is a good one.
SheetGrid Sheet(const std::vector<std::map<char, QString>>& rows) {
    // Grid row 0 holds only the title in A. Entry r goes to grid row r + 1, which is sheet row r +
    // 2.
    SheetGrid grid;
    grid.set(0, 0, "Код товара");
    for (size_t r = 0; r < rows.size(); ++r) {
        std::map<char, QString> cells = {{'A', "K1"},         {'B', "Фильтр"},     {'E', "Mann"},
                                         {'F', "Автодеталь"}, {'G', "01.02.2024"}, {'H', "1"},
                                         {'I', "10"},         {'J', "15"},         {'K', "10"},
                                         {'L', "Лей"},        {'Q', "Склад1"}};
        // Given cells replace the defaults; an empty text replaces a default with a blank cell.
        for (const auto& [column, text] : rows[r])
            cells[column] = text;
        for (const auto& [column, text] : cells)
            grid.set(int(r) + 1, column - 'A', text);
    }
    return grid;
}

struct RowCase {
    const char* name;
    std::map<char, QString> cells;
    const char* fault; // nullptr: the row passes
};

// gtest prints the case's name instead of its raw bytes.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

// The passing cases show the forms that are accepted: one-digit day and month, two-digit year, a
// time after the date, a decimal point, blanks between thousands, and no prices at all.
const RowCase RowCases[] = {
    {"AllGood", {}, nullptr},
    {"DateWithOneDigitDayAndMonth", {{'G', "1.2.2024"}}, nullptr},
    {"DateWithTwoDigitYear", {{'G', "01.02.24"}}, nullptr},
    {"DateCellWithATime", {{'G', "01.02.2024 13:45:30"}}, nullptr},
    {"DateOfAnotherForm",
     {{'G', "2024-02-01"}},
     "столбец G: дата «2024-02-01» не по форме ДД.ММ.ГГГГ"},
    {"DayThatDoesNotExist",
     {{'G', "29.02.2023"}},
     "столбец G: дата «29.02.2023» не по форме ДД.ММ.ГГГГ"},
    {"NoDate", {{'G', ""}}, "столбец G: не указана дата"},
    {"QuantityWithPoint", {{'H', "2.5"}}, nullptr},
    {"QuantityWithBlanksBetweenThousands", {{'H', "1 200,5"}}, nullptr},
    {"QuantityAsText", {{'H', "два"}}, "столбец H: количество «два» не число"},
    {"QuantityWithAWord", {{'H', "2 шт"}}, "столбец H: количество «2 шт» не число"},
    {"NoQuantity", {{'H', ""}}, "столбец H: не указано количество"},
    {"ZeroQuantity", {{'H', "0"}}, "столбец H: количество равно нулю"},
    {"NegativeQuantity", {{'H', "-3"}}, "столбец H: количество «-3» меньше нуля"},
    {"TwoSeparators", {{'I', "1.200,50"}}, "столбец I: закупочная цена «1.200,50» не число"},
    {"NoPricesAtAll", {{'I', ""}, {'J', ""}, {'K', ""}}, nullptr},
    {"NegativeSalePrice", {{'J', "-15"}}, "столбец J: продажная цена «-15» меньше нуля"},
    {"SumTooBig",
     {{'K', "12345678901234567"}},
     "столбец K: сумма поставки «12345678901234567» слишком велико"},
    {"CodeOfBlanksOnly", {{'A', "  "}}, "столбец A: не указан код товара"},
    {"NoWarehouse", {{'Q', ""}}, "столбец Q: не указан склад"},
    {"CurrencyTooLong", {{'L', "Доллары США"}}, "столбец L: валюта длиннее 10 знаков"},
    {"BarcodeTooLong", {{'R', QString(51, u'7')}}, "столбец R: штрихкод длиннее 50 знаков"},
};

class SheetRowCheck : public ::testing::TestWithParam<RowCase> {};

TEST_P(SheetRowCheck, RowsPassOrAreRefusedWithTheirColumnAndReason) {
    const RowCase& c = GetParam();
    // The row in question between two good ones: sheet rows 2, 3 and 4.
    const SheetReceiptCheck check =
        CheckSheetReceipt(Sheet({{}, c.cells, {{'A', "K3"}}}), SheetWarehouse::FromSheet);
    if (!c.fault) {
        EXPECT_TRUE(check.faults.empty()) << Utf8(SheetFaultsMessage(check.faults));
        EXPECT_EQ(check.rows.size(), 3u);
        return;
    }
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0].sheetRow, 3);
    EXPECT_EQ(Utf8(check.faults[0].reason), c.fault);
    // Only the two good neighbours remain as rows.
    EXPECT_EQ(check.rows.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cells, SheetRowCheck, ::testing::ValuesIn(RowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SheetReceiptCheck, EveryFaultOfEveryRowIsListedInSheetOrder) {
    // Sheet row 2 has two faults (G and H), row 3 has none, and row 4 lacks a warehouse, which
    // makes three faults.
    const SheetGrid grid = Sheet({{{'G', "завтра"}, {'H', "x"}}, {}, {{'Q', ""}}});
    const SheetReceiptCheck check = CheckSheetReceipt(grid, SheetWarehouse::FromSheet);
    ASSERT_EQ(check.faults.size(), 3u);
    EXPECT_EQ(check.faults[0].sheetRow, 2);
    EXPECT_EQ(check.faults[1].sheetRow, 2);
    EXPECT_EQ(check.faults[2].sheetRow, 4);
    // With the main warehouse a row needs no warehouse of its own.
    EXPECT_EQ(CheckSheetReceipt(Sheet({{{'Q', ""}}}), SheetWarehouse::Main).faults.size(), 0u);

    std::vector<SheetRowFault> many;
    for (int row = 2; row < 40; ++row)
        many.push_back({row, "столбец H: не указано количество"});
    // 38 faults, rows 2 to 39, with at most 20 listed: rows 2 to 21 appear, and the remaining 38 −
    // 20 = 18 are counted.
    const QString message = SheetFaultsMessage(many, 20);
    EXPECT_TRUE(message.contains("38 строк")) << Utf8(message);
    EXPECT_TRUE(message.contains("Строка 21, столбец H")) << Utf8(message);
    EXPECT_FALSE(message.contains("Строка 22,")) << Utf8(message);
    EXPECT_TRUE(message.contains("и еще ошибок: 18")) << Utf8(message);
}

// --- A booking that fails
// --------------------------------------------------------------------------

TEST_F(SheetReceiptTest, AFailedStepStoresNothingAndNamesItsSheetRow) {
    AddSheetItem(db, "A1", "Bosch", "Склад1", "12,5");
    // The database refuses the PRIHOD row of sheet row 8, after every goods row was written.
    db.execute("create exception E_REFUSED 'Строка отклонена'");
    // X-9 is the code of the last row, so every earlier row is booked before the refusal.
    db.execute("create trigger PRIHOD_REFUSE for PRIHOD before insert as begin "
               "if (new.ZCODE = 'X-9') then exception E_REFUSED; end");
    // The goods are captured before booking, to show that the raised item and the new items are
    // undone.
    const QStringList goods = Goods(db);
    const SheetReceiptCheck check = CheckFixture("receipt_sheet.xls", SheetWarehouse::FromSheet);
    try {
        BookSheetReceipt(db, check.rows, SheetWarehouse::FromSheet);
        FAIL() << "booked";
    } catch (const PostingError& e) {
        EXPECT_EQ(Utf8(e.caption()), "Ошибка при импорте и добавлении накладной");
        // The error reports the sheet row, not the row's position in the list.
        EXPECT_EQ(e.line(), 8);
        EXPECT_TRUE(e.message().contains("строка 8")) << Utf8(e.message());
    }
    EXPECT_EQ(Goods(db), goods);
    // Neither PRIHOD nor the supplier directory keeps anything, so the whole booking was undone.
    EXPECT_TRUE(DumpTable(db, "PRIHOD").isEmpty());
    EXPECT_TRUE(DumpTable(db, "POSTAVKA").isEmpty());
}

// --- The same sheet twice ------------------------------------------------------------------------

TEST_F(SheetReceiptTest, InvoicesBookedBeforeAreFoundByNumberSupplierAndCode) {
    const SheetReceiptCheck check = CheckFixture("receipt_sheet.xlsx", SheetWarehouse::FromSheet);
    // Nothing has been booked yet, so no invoice is found.
    EXPECT_TRUE(BookedInvoices(db, SheetInvoices(check.rows)).empty());
    BookSheetReceipt(db, check.rows, SheetWarehouse::FromSheet);

    const std::vector<BookedInvoice> booked = BookedInvoices(db, SheetInvoices(check.rows));
    ASSERT_EQ(booked.size(), 2u);
    EXPECT_EQ(booked[0].number, "НК-1");
    EXPECT_EQ(booked[0].supplier, "Автодеталь");
    // НК-1's date is that of its rows, 01.02.2024.
    EXPECT_EQ(booked[0].date, QDate(2024, 2, 1));
    EXPECT_EQ(booked[1].number, "НК-2");
    EXPECT_EQ(Utf8(RepeatedInvoicesQuestion(booked)),
              "Накладные № НК-1 от 01.02.2024, № НК-2 от 03.02.2024 уже проведены. Провести еще "
              "раз?");
    // One invoice gives the singular form of the question.
    EXPECT_EQ(Utf8(RepeatedInvoicesQuestion({booked[0]})),
              "Накладная № НК-1 от 01.02.2024 уже проведена. Провести еще раз?");

    // Another number of the same supplier, or the same number from another supplier, is new.
    std::vector<SheetReceiptRow> other = check.rows;
    other[0].invoice = "НК-3";
    other[6].supplier = "Другой поставщик";
    // A booked invoice is found only when its number, supplier and code all match.
    EXPECT_EQ(BookedInvoices(db, SheetInvoices({other[0], other[6]})).size(), 0u);
    // Rows without an invoice number are not asked about.
    other[0].invoice.clear();
    EXPECT_TRUE(BookedInvoices(db, SheetInvoices({other[0]})).empty());
}

TEST_F(SheetReceiptTest, AKnownSupplierInOtherLettersIsNotAddedAgain) {
    // A supplier stored in capitals matches "Автодеталь" case-blind.
    db.execute("insert into POSTAVKA (ID, ZPOSTAVKA, ODOPLATI) values "
               "(gen_id(GEN_POSTAVKA_ID, 1), 'АВТОДЕТАЛЬ', 'Лей')");
    const SheetReceiptCheck check = CheckFixture("receipt_sheet.xlsx", SheetWarehouse::FromSheet);
    const ReceiptPostingResult result = BookSheetReceipt(db, check.rows, SheetWarehouse::FromSheet);
    // supplierAdded is true only because Запчасти Плюс is new.
    EXPECT_TRUE(result.supplierAdded); // "Запчасти Плюс"
    QStringList suppliers;
    for (const Row& row :
         Query(db, "select ZPOSTAVKA from POSTAVKA order by upper(ZPOSTAVKA)").fetchAll())
        suppliers << row[0].toText();
    EXPECT_EQ(suppliers, (QStringList{"АВТОДЕТАЛЬ", "Запчасти Плюс"}));
}

} // namespace
