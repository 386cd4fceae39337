/*
 * Tests the receipt storage in the CHECKS table: how the next number is chosen, how line sums are
 * cut, and save and load round trips. It also checks that a failed save leaves nothing behind and
 * that receipts are kept apart by seller. The SalesReceiptTest fixture stores one-line receipts
 * under given numbers and counts the stored rows. Line builds a DocumentLine whose sum comes from
 * LineSumText, so stored sums match what the window computes.
 */
#include "core/db/query.h"
#include "db_fixture.h"
#include "documents/sales_receipt.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

SalesReceiptHeader Header(const QString& number, const QDate& date, const QString& seller) {
    SalesReceiptHeader h;
    h.number = number;
    h.date = date;
    h.seller = seller;
    h.address = "ул. Складская, 1";
    h.phone = "000-00-00";
    h.releasedBy = "Кладовщик";
    h.conditions = {"условие 1", "условие 2", "условие 3", "условие 4"};
    return h;
}

DocumentLine Line(const QString& name, const QString& code, const QString& quantity,
                  const QString& price) {
    // The sum is computed from price and quantity rather than typed, as on screen.
    return {name, code, "шт.", quantity, price, LineSumText(price, quantity), {}};
}

const QDate Day(2026, 3, 14);

class SalesReceiptTest : public DbTest {
protected:
    // A receipt of one line under each number, all of one seller and day.
    void Store(const std::vector<QString>& numbers) {
        // All of one day and seller, so only the number tells the receipts apart.
        for (const QString& number : numbers)
            SaveReceipt(db, Header(number, Day, "Продавец"), {Line("Фильтр", "OC90", "1", "10")});
    }
    // Counts rows, that is lines, across every receipt.
    int StoredLines() { return Query(db, "select * from CHECKS").fetchAll().size(); }
};

// The next number is the count of stored receipts + 1, unless that number is taken: then the
// highest number + 1.
struct NumberCase {
    const char* name;
    std::vector<QString> stored;
    std::vector<QString> deleted;
    const char* next;
};

class ReceiptNumberTest : public SalesReceiptTest,
                          public ::testing::WithParamInterface<NumberCase> {};

// The deleted numbers are removed straight from CHECKS, taking all their lines with them.
TEST_P(ReceiptNumberTest, FollowsTheStoredReceipts) {
    Store(GetParam().stored);
    for (const QString& number : GetParam().deleted) {
        Query remove(db, "delete from CHECKS where NUMCHECK = :Name_param1");
        remove.setParam("Name_param1", number);
        remove.execute();
    }
    EXPECT_EQ(NextReceiptNumber(db).toStdString(), GetParam().next);
}

// Empty gives 1. {1,2,5} has count 3, and 4 is free. After deleting 2 the count is 2, and 3 is
// taken, so the highest 3 + 1 = 4. In {А-1,3} the count 2 + 1 = 3 is taken, so the highest number
// + 1 = 4, and the text number plays no part.
INSTANTIATE_TEST_SUITE_P(Receipts, ReceiptNumberTest,
                         ::testing::Values(NumberCase{"Empty", {}, {}, "1"},
                                           NumberCase{"OneTwoFive", {"1", "2", "5"}, {}, "4"},
                                           NumberCase{"AfterDeletion", {"1", "2", "3"}, {"2"}, "4"},
                                           NumberCase{
                                               "InUseBesideTextNumbers", {"А-1", "3"}, {}, "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiptNumber, TakenCountGivesWayToTheHighestNumber) {
    // Count 3 + 1 = 4 is taken, so the highest numeric value 9 + 1 = 10; "чек" is skipped.
    EXPECT_EQ(NextDocumentNumber(std::vector<QString>{"4", "9", "чек"}), "10");
    // Count 2 + 1 = 3 is free, so it is used.
    EXPECT_EQ(NextDocumentNumber(std::vector<QString>{" 2 ", "1"}), "3");
    // Count 2 + 1 = 3 is free, so it wins even though it lies below the highest number.
    EXPECT_EQ(NextDocumentNumber(std::vector<QString>{"7", "8"}), "3");
}

TEST(ReceiptSums, PriceTimesQuantityCutAfterTwoDecimals) {
    // 12,5 × 2 = 25 has no decimals to print. 0,333 × 3 = 0,999 is cut, not rounded, to 0,99. A
    // point is accepted like a comma. An empty price counts as 0.
    EXPECT_EQ(LineSumText("12,5", "2"), "25");
    EXPECT_EQ(LineSumText("0,333", "3"), "0,99");
    EXPECT_EQ(LineSumText("4.35", "100"), "435");
    EXPECT_EQ(LineSumText("", "3"), "0");
    // 25 + 0,99 = 25,99, labelled with the lei currency.
    EXPECT_EQ(DocumentTotalLabel(
                  DocumentLinesTotal({Line("a", "", "2", "12,5"), Line("b", "", "3", "0,333")})),
              "Общая сумма: 25,99 Лей");
}

TEST_F(SalesReceiptTest, SavedReceiptLoadsBackLineByLine) {
    const SalesReceiptHeader header = Header("12", Day, "ИП Петров");
    const std::vector<QString> ids = SaveReceipt(
        db, header,
        {Line("Фильтр масляный", "OC90", "2", "12,5"), Line("Свеча", "SP77", "3", "0,333")});

    // The seller matches without regard to case, while the loaded header keeps the spelling as
    // saved.
    const StoredReceipt stored = LoadReceipt(db, {Day, "12", "ип петров"});
    ASSERT_EQ(stored.lines.size(), 2u);
    EXPECT_EQ(stored.header.number, "12");
    EXPECT_EQ(stored.header.date, Day);
    EXPECT_EQ(stored.header.seller, "ИП Петров");
    EXPECT_EQ(stored.header.address, header.address);
    EXPECT_EQ(stored.header.phone, header.phone);
    EXPECT_EQ(stored.header.releasedBy, header.releasedBy);
    EXPECT_EQ(stored.header.conditions, header.conditions);
    const DocumentLine& first = stored.lines[0];
    EXPECT_EQ(first.name, "Фильтр масляный");
    EXPECT_EQ(first.code, "OC90");
    EXPECT_EQ(first.unit, "шт.");
    EXPECT_EQ(first.quantity, "2");
    EXPECT_EQ(first.price, "12,5");
    EXPECT_EQ(first.sum, "25");
    EXPECT_FALSE(first.id.isEmpty());
    EXPECT_EQ(stored.lines[1].sum, "0,99");
    // SaveReceipt returns the new line ids in line order.
    EXPECT_EQ(ids, std::vector<QString>({first.id, stored.lines[1].id}));
    // NUMROW numbers the lines from 1 in their order.
    const auto rows = Query(db, "select NUMROW from CHECKS order by NUMROW").fetchAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["NUMROW"].toDecimal(), Decimal(1));
    EXPECT_EQ(rows[1]["NUMROW"].toDecimal(), Decimal(2));

    // Saved again after opening: the stored lines are changed, a new one is added.
    std::vector<DocumentLine> lines = stored.lines;
    lines[0].quantity = "4";
    lines[0].sum = LineSumText(lines[0].price, "4");
    lines.push_back(Line("Колодки", "BP10", "1", "300"));
    SaveReceipt(db, stored.header, lines);
    const StoredReceipt again = LoadReceipt(db, {Day, "12", "ИП Петров"});
    ASSERT_EQ(again.lines.size(), 3u);
    EXPECT_EQ(again.lines[0].id, first.id);
    EXPECT_EQ(again.lines[0].sum, "50");
    EXPECT_EQ(again.lines[2].name, "Колодки");
    EXPECT_EQ(StoredLines(), 3);
}

TEST_F(SalesReceiptTest, NoSuchReceiptLoadsNothing) {
    Store({"1"});
    // A different day or number finds no lines.
    EXPECT_TRUE(LoadReceipt(db, {Day.addDays(1), "1", "Продавец"}).lines.empty());
    EXPECT_TRUE(LoadReceipt(db, {Day, "2", "Продавец"}).lines.empty());
}

// One line the database refuses (a name longer than its column) and nothing of the receipt is
// stored, not even the lines before it.
TEST_F(SalesReceiptTest, FailedLineStoresNothing) {
    // A 301-character name is longer than its column, so the second insert is refused.
    const std::vector<DocumentLine> lines = {Line("Фильтр", "OC90", "1", "10"),
                                             Line(QString(301, QChar(u'я')), "X", "1", "10")};
    try {
        SaveReceipt(db, Header("1", Day, "Продавец"), lines);
        FAIL() << "the save did not fail";
    } catch (const DocumentSaveError& e) {
        // An insert failure has this caption; 590 shows the caption for a failed change.
        EXPECT_EQ(e.caption(), "Ошибка добавления тов.чека");
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(StoredLines(), 0);

    // A stored line whose change is refused: its caption, and the stored receipt as it was.
    Store({"2"});
    StoredReceipt stored = LoadReceipt(db, {Day, "2", "Продавец"});
    ASSERT_EQ(stored.lines.size(), 1u);
    stored.lines[0].name = QString(301, QChar(u'я'));
    try {
        SaveReceipt(db, stored.header, stored.lines);
        FAIL() << "the save did not fail";
    } catch (const DocumentSaveError& e) {
        EXPECT_EQ(e.caption(), "Ошибка изменения тов.чека");
    }
    // The refused change leaves the stored name as it was.
    EXPECT_EQ(LoadReceipt(db, {Day, "2", "Продавец"}).lines.at(0).name, "Фильтр");
}

// Both receipts have the same number and day but differ by seller.
TEST_F(SalesReceiptTest, SameNumberAndDateOfTwoSellersAreTwoReceipts) {
    SaveReceipt(db, Header("1", Day, "Иванов"), {Line("Фильтр", "OC90", "1", "10")});
    SaveReceipt(db, Header("1", Day, "Петров"),
                {Line("Свеча", "SP77", "2", "40"), Line("Колодки", "BP10", "1", "300")});
    EXPECT_EQ(LoadReceipt(db, {Day, "1", "Иванов"}).lines.size(), 1u);
    const StoredReceipt second = LoadReceipt(db, {Day, "1", "Петров"});
    ASSERT_EQ(second.lines.size(), 2u);
    EXPECT_EQ(second.lines[0].name, "Свеча");
    // Two receipts: the next count is 3, and 3 is free.
    EXPECT_EQ(NextReceiptNumber(db), "3");
}

} // namespace
