/*
 * Tests PostReceipt, which writes a receipt's lines into MAINLIST, adds a PRIHOD history row per
 * line and adds an unknown supplier to POSTAVKA. A line raises the item with the same code, brand
 * and warehouse or adds a new item. Input the clerk must correct raises PostingError with a
 * caption, a message and a line number before anything is written, and a database failure part way
 * through leaves all three tables as they were. Line, Header and AddItem build the inputs, and
 * Dump and Count let tests compare tables before and after.
 */
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "stock/receipt_posting.h"
#include "support/db_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every line has purchase price 10, sale price 15 and line sum 30, so tests can see that these
// replace an existing item's values.
ReceiptLine Line(const QString& code, const QString& brand, const QString& quantity,
                 const QString& warehouse, const QString& name = "Фильтр масляный") {
    ReceiptLine line;
    line[ColCode] = code;
    line[ColName] = name;
    line[ColBrand] = brand;
    line[ColQuantity] = quantity;
    line[ColPurchasePrice] = "10";
    line[ColSalePrice] = "15";
    line[ColLineSum] = "30";
    line[ColWarehouse] = warehouse;
    return line;
}

ReceiptHeader Header(bool toWarehouse = false, const QString& warehouse = "Главный") {
    ReceiptHeader h;
    h.invoiceNumber = "НК-17";
    h.date = QDate(2026, 12, 10);
    h.supplier = "Автодеталь";
    h.paymentForm = "Долг";
    h.currency = "Лей";
    h.toWarehouse = toWarehouse;
    h.warehouse = warehouse;
    return h;
}

// The old name and the prices 99 and 999 differ from what Line writes, so a raised item shows
// which fields the receipt overwrote.
void AddItem(Database& db, const QString& code, const QString& brand, const QString& warehouse,
             const QString& count) {
    Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, ZSUMA) "
                "values (gen_id(GEN_MAINLIST_ID, 1), :c, 'Старое имя', :b, :w, :n, 99, 999)");
    q.setParams(
        {{"c", code}, {"b", brand}, {"w", warehouse}, {"n", *Decimal::parse(count.toStdString())}});
    q.execute();
}

// Gives every row as its cells joined by "|", ordered by ID, so a whole table can be compared
// before and after a call.
QStringList Dump(Database& db, const QString& table) {
    QStringList rows;
    Query q(db, "select * from " + table + " order by ID");
    for (const Row& row : q.fetchAll()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << row[i].toText();
        rows << cells.join('|');
    }
    return rows;
}

int Count(Database& db, const QString& table) {
    return static_cast<int>(
        Query(db, "select count(*) from " + table).first()->operator[](0).toInt());
}

struct PostCase {
    const char* name;
    const char* existingCount; // nullptr: no item before; else A1/Bosch/"Склад1" with this stock
    bool toWarehouse;
    ReceiptLine line;
    int itemsAfter;
    const char* expectedSklad; // ZSKLAD of the item the line went into
    const char* expectedCount; // its ZCOUNT
    const char* expectedHistorySklad;
    const char* expectedHistoryCount; // the quantity as typed, not the sum
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class PostingCases : public DbTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostingCases, RaisesOrAddsTheItemAndWritesItsHistoryRow) {
    const PostCase& c = GetParam();
    if (c.existingCount)
        AddItem(db, "A1", "Bosch", "Склад1", c.existingCount);
    const ReceiptPostingResult result = PostReceipt(db, Header(c.toWarehouse), {c.line});
    EXPECT_EQ(result.lineCount, 1);
    EXPECT_EQ(Count(db, "MAINLIST"), c.itemsAfter);
    EXPECT_EQ(result.itemsRaised + result.itemsAdded, 1);
    // An item is added unless one existed and MAINLIST still has a single row afterwards.
    EXPECT_EQ(result.itemsAdded, c.existingCount && c.itemsAfter == 1 ? 0 : 1);

    // Newest first, so when the line created a second item next to the existing one, the new item
    // is the one checked.
    Query item(db, "select * from MAINLIST where ZSKLAD = :w and upper(ZBRAND) = :b "
                   "order by ID desc");
    item.setParams({{"w", c.expectedSklad}, {"b", c.line[ColBrand].trimmed().toUpper()}});
    const std::optional<Row> row = item.first();
    ASSERT_TRUE(row) << "no item in " << c.expectedSklad;
    EXPECT_EQ((*row)["ZCOUNT"].toText(), c.expectedCount);
    // Every field but the stock is the receipt's, the line sum included.
    EXPECT_EQ((*row)["ZNAME"].toText(), "Фильтр масляный");
    EXPECT_EQ((*row)["ZZAKCENA"].toText(), "10");
    EXPECT_EQ((*row)["ZSUMA"].toText(), "30");
    EXPECT_EQ((*row)["ZPHOTOS"].toText(), "есть");
    EXPECT_EQ((*row)["ZNUMNKL"].toText(), "НК-17");

    const std::vector<Row> history = Query(db, "select * from PRIHOD").fetchAll();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["SKLAD"].toText(), c.expectedHistorySklad);
    EXPECT_EQ(history[0]["ZCOUNT"].toText(), c.expectedHistoryCount);
    EXPECT_EQ(history[0]["FORMA"].toText(), "Долг");
    EXPECT_EQ(history[0]["ZODOPLATI"].toText(), "Лей");
}

// Worked sums: 12,5 + 3 = 15,5; 1 + 2,5 = 3,5 with code, brand and warehouse matched despite case
// and stray whitespace; −3 + 1 = −2. 1 + 2,555 gives 3,55 on the item but 2,56 in history. A
// checked warehouse box puts the item into the header's warehouse, while history keeps the line's
// own warehouse cell, empty or not.
const PostCase Cases[] = {
    {"AddsToTheSameCodeBrandAndWarehouse", "12,5", false, Line("A1", "Bosch", "3", "Склад1"), 1,
     "Склад1", "15,5", "Склад1", "3"},
    {"FindsTheItemIgnoringCaseAndStrayLineBreaks", "1", false,
     Line(" a1\r\n", "BOSCH\t", "2,5", "склад1"), 1, "склад1", "3,5", "склад1", "2,5"},
    {"AnotherBrandIsANewItem", "12,5", false, Line("A1", "Febi", "3", "Склад1"), 2, "Склад1", "3",
     "Склад1", "3"},
    {"AnEmptyWarehouseCellIsANewItemInTheChosenWarehouse", "12,5", false,
     Line("A1", "Bosch", "3", ""), 2, "Главный", "3", "", "3"},
    {"CheckedWarehouseBoxPutsATypedItemIntoTheChosenWarehouse", nullptr, true,
     Line("B2", "Mann", "4", ""), 1, "Главный", "4", "", "4"},
    {"CheckedWarehouseBoxOverridesTheLinesWarehouse", nullptr, true,
     Line("B2", "Mann", "4", "Склад2"), 1, "Главный", "4", "Склад2", "4"},
    {"UncheckedWarehouseBoxKeepsTheLinesWarehouse", nullptr, false,
     Line("B2", "Mann", "4", "Склад2"), 1, "Склад2", "4", "Склад2", "4"},
    {"ANegativeStockOfAnOlderDatabaseAddsUpBySign", "-3", false, Line("A1", "Bosch", "1", "Склад1"),
     1, "Склад1", "-2", "Склад1", "1"},
    {"ThreeDecimalsAreCutWhenAdded", "1", false, Line("A1", "Bosch", "2,555", "Склад1"), 1,
     "Склад1", "3,55", "Склад1", "2,56"},
    {"ThreeDecimalsOfANewItemGoToTheDatabaseAsTyped", nullptr, false,
     Line("B2", "Mann", "2,555", "Склад2"), 1, "Склад2", "2,56", "Склад2", "2,56"},
};

INSTANTIATE_TEST_SUITE_P(Receipt, PostingCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

using PostingTest = DbTest;

struct RefusalCase {
    const char* name;
    void (*change)(ReceiptHeader&, std::vector<ReceiptLine>&);
    const char* message;
    int line;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusals : public DbTest, public ::testing::WithParamInterface<RefusalCase> {};

// Refused before anything is read or written, with the line the clerk has to correct.
TEST_P(Refusals, ReportsTheLineAndWritesNothing) {
    const RefusalCase& c = GetParam();
    // The existing item and the new supplier mean that MAINLIST and POSTAVKA would both change if
    // posting got past its checks.
    AddItem(db, "A1", "Bosch", "Склад1", "5");
    const QStringList before = Dump(db, "MAINLIST");
    ReceiptHeader header = Header();
    header.supplier = "Новый поставщик";
    std::vector<ReceiptLine> lines;
    for (int i = 1; i <= 5; ++i)
        lines.push_back(Line(QString("C%1").arg(i), "Bosch", "1", "Склад1"));
    // A trailing empty line after five filled ones is accepted, so the checks below are what
    // refuse.
    lines.push_back(ReceiptLine{});
    c.change(header, lines);
    try {
        PostReceipt(db, header, lines);
        FAIL() << "posted";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.caption(), "Ошибка");
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(e.line(), c.line);
    }
    EXPECT_EQ(Dump(db, "MAINLIST"), before);
    EXPECT_EQ(Count(db, "PRIHOD"), 0);
    EXPECT_EQ(Count(db, "POSTAVKA"), 0);
}

const RefusalCase RefusalCases[] = {
    {"LineOneEmptyButLineTwoFilled",
     [](ReceiptHeader&, std::vector<ReceiptLine>& l) { l[0] = ReceiptLine{}; },
     "Внесите товар в список!", 0},
    {"LineOneCodeOneBlank",
     [](ReceiptHeader&, std::vector<ReceiptLine>& l) { l[0][ColCode] = " "; },
     "Внесите товар в список!", 0},
    {"NoInvoiceNumber", [](ReceiptHeader& h, std::vector<ReceiptLine>&) { h.invoiceNumber = ""; },
     "Укажите номер накладной!", 0},
    {"NoSupplier", [](ReceiptHeader& h, std::vector<ReceiptLine>&) { h.supplier = " "; },
     "Укажите поставщика!", 0},
    {"DateThatDoesNotConvert",
     [](ReceiptHeader& h, std::vector<ReceiptLine>&) {
         // A day that does not exist gives an invalid QDate.
         h.date = QDate::fromString("31.02.2026", "dd.MM.yyyy");
     },
     "Укажите дату прихода!", 0},
    {"QuantityZero",
     [](ReceiptHeader&, std::vector<ReceiptLine>& l) { l[2][ColQuantity] = "0,00"; },
     "Строка 3: укажите количество!", 3},
    {"QuantityEmpty", [](ReceiptHeader&, std::vector<ReceiptLine>& l) { l[4][ColQuantity] = ""; },
     "Строка 5: укажите количество!", 5},
    {"NameWithoutCode", [](ReceiptHeader&, std::vector<ReceiptLine>& l) { l[3][ColCode] = "\t"; },
     "Строка 4: укажите артикул товара!", 4},
};

INSTANTIATE_TEST_SUITE_P(Receipt, Refusals, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lookup finds an item whose brand or warehouse ends in a blank (SQL ignores trailing
// blanks); the row read on its lock is then still the line's item and is raised, not doubled.
TEST_F(PostingTest, AnItemStoredWithTrailingBlanksIsRaised) {
    AddItem(db, "A1", "Bosch ", "Склад1 ", "2");
    const ReceiptPostingResult result =
        PostReceipt(db, Header(), {Line("A1", "Bosch", "3", "Склад1")});
    EXPECT_EQ(result.itemsRaised, 1);
    EXPECT_EQ(result.itemsAdded, 0);
    EXPECT_EQ(Count(db, "MAINLIST"), 1);
    // Stock 2 + 3 = 5 on the single existing row.
    EXPECT_EQ(Query(db, "select ZCOUNT from MAINLIST").first()->operator[](0).toText(), "5");
}

// The second receipt's supplier differs only in case and is not added again. The stored row keeps
// the first spelling and the first receipt's currency, while both receipts write their history
// rows.
TEST_F(PostingTest, AddsAnUnknownSupplierOnceWithTheReceiptsCurrency) {
    ReceiptHeader header = Header();
    header.currency = "$";
    EXPECT_TRUE(PostReceipt(db, header, {Line("A1", "Bosch", "1", "")}).supplierAdded);
    header.supplier = "АВТОДЕТАЛЬ";
    EXPECT_FALSE(PostReceipt(db, header, {Line("A1", "Bosch", "1", "")}).supplierAdded);
    const std::vector<Row> suppliers = Query(db, "select * from POSTAVKA").fetchAll();
    ASSERT_EQ(suppliers.size(), 1u);
    EXPECT_EQ(suppliers[0]["ZPOSTAVKA"].toText(), "Автодеталь");
    EXPECT_EQ(suppliers[0]["ODOPLATI"].toText(), "$");
    EXPECT_EQ(Count(db, "PRIHOD"), 2);
}

// A value the database refuses on line 500 of 600: the 499 lines before it, their history rows
// and the new supplier are not stored either.
TEST_F(PostingTest, AFailureInTheMiddleLeavesTheDatabaseAsItWas) {
    for (int i = 0; i < 20; ++i)
        AddItem(db, QString("E%1").arg(i), "Bosch", "Склад1", "7");
    std::vector<ReceiptLine> lines;
    for (int i = 0; i < 600; ++i)
        lines.push_back(i % 2 ? Line(QString("E%1").arg(i % 20), "Bosch", "2", "Склад1")
                              : Line(QString("N%1").arg(i), "Mann", "1", "Склад1"));
    lines[499][ColCode] = QString(250, 'X'); // longer than ZCODE takes
    const QStringList items = Dump(db, "MAINLIST");
    try {
        PostReceipt(db, Header(), lines);
        FAIL() << "posted";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.caption(), "Ошибка добавления данных");
        EXPECT_EQ(e.line(), 500);
        EXPECT_TRUE(e.message().startsWith("Ошибка добавления данных, строка 500:"))
            << e.message().toStdString();
    }
    EXPECT_EQ(Dump(db, "MAINLIST"), items);
    EXPECT_EQ(Dump(db, "PRIHOD"), QStringList());
    EXPECT_EQ(Dump(db, "POSTAVKA"), QStringList());
}

TEST_F(PostingTest, AFailedHistoryRowUndoesTheStock) {
    AddItem(db, "A1", "Bosch", "Склад1", "7");
    const QStringList items = Dump(db, "MAINLIST");
    ReceiptHeader header = Header();
    header.paymentForm = QString(150, 'D'); // longer than PRIHOD.FORMA takes
    try {
        PostReceipt(db, header, {Line("A1", "Bosch", "2", "Склад1")});
        FAIL() << "posted";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.caption(), "Ошибка добавления накладной");
        EXPECT_EQ(e.line(), 1);
    }
    EXPECT_EQ(Dump(db, "MAINLIST"), items);
    EXPECT_EQ(Count(db, "PRIHOD"), 0);
}

} // namespace
