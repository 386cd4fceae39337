/*
 * Tests the receipt rules that run without a window: where Enter moves the grid cursor and which
 * warning it raises, what input each column accepts, how a group text splits at "#", how a car
 * cell maps to check marks and back, and how a scan adds to the line that holds its barcode. Each
 * test runs a table of cases through one function. A failure is tagged with the case's line/column
 * or input text, so the failing row can be found in the table.
 */
#include "core/db/row.h"
#include "stock/group_chooser_window.h"
#include "stock/receipt_goods.h"
#include "stock/receipt_keys.h"
#include "stock/receipt_posting.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ReceiptKeys, EnterInTheGrid) {
    const struct {
        int line, column;
        bool hasName;
        int toLine, toColumn;
        const char* warning;
    } cases[] = {
        {1, ColCode, true, 1, ColQuantity, ""},
        {1, ColCode, false, 1, ColName, ""},
        {5, ColName, false, 5, ColBrand, ""},
        {5, ColQuantity, true, 5, ColPurchasePrice, ""},
        {5, ColNote, true, 5, ColBarcode, ""}, // past the hidden file column
        {5, ColBarcode, true, 6, ColCode, ""},
        {998, ColBarcode, true, 999, ColCode, ""},
        {999, ColBarcode, true, 999, ColCode, "Заполнена последняя строка таблицы!"},
        {7, ColWarehouse, true, 7, ColWarehouse, ""},
        {7, ColOnHand, true, 7, ColOnHand, ""},
        {7, ColGroup, true, 7, ColGroup, ""},
    };
    for (const auto& c : cases) {
        const ReceiptMove move = GridEnterMove(c.line, c.column, c.hasName);
        EXPECT_EQ(move.line, c.toLine) << c.line << "/" << c.column;
        EXPECT_EQ(move.column, c.toColumn) << c.line << "/" << c.column;
        EXPECT_EQ(move.text, c.warning) << c.line << "/" << c.column;
        // The caption must be empty exactly when the warning text is empty; *c.warning is the
        // first character, which is zero for "".
        EXPECT_EQ(move.caption, *c.warning ? "Внимание!" : "") << c.line << "/" << c.column;
    }
}

TEST(ReceiptKeys, EnterInAnInCellList) {
    const struct {
        int line, column;
        int toLine, toColumn;
        const char* warning;
    } cases[] = {
        {3, ColName, 3, ColBrand, ""},
        {3, ColBrand, 3, ColInfo, ""},
        {3, ColWarehouse, 4, ColCode, ""},
        {999, ColBrand, 999, ColInfo, ""},
        {999, ColWarehouse, 999, ColWarehouse,
         "Заполнена последняя строка! Выполните сохранение накладной"},
    };
    for (const auto& c : cases) {
        const ReceiptMove move = ListEnterMove(c.line, c.column);
        EXPECT_EQ(move.line, c.toLine) << c.line << "/" << c.column;
        EXPECT_EQ(move.column, c.toColumn) << c.line << "/" << c.column;
        EXPECT_EQ(move.text, c.warning) << c.line << "/" << c.column;
        EXPECT_EQ(move.caption, *c.warning ? "Предупреждение" : "") << c.line << "/" << c.column;
    }
}

TEST(ReceiptKeys, WhatEachColumnTakes) {
    // Covers every column index, so a column that is added later is checked against the Text
    // default. The Number range relies on the columns from ColQuantity to ColLineSum being
    // numbered one after another.
    for (int column = 0; column < ReceiptColumnCount; ++column) {
        ReceiptCellInput expected = ReceiptCellInput::Text;
        if (column >= ColQuantity && column <= ColLineSum)
            expected = ReceiptCellInput::Number;
        else if (column == ColFiles || column == ColOnHand)
            expected = ReceiptCellInput::EnterOnly;
        else if (column == ColGroup)
            expected = ReceiptCellInput::None;
        EXPECT_EQ(ReceiptColumnInput(column), expected) << column;
    }
}

// The chooser presets group and subgroup only from a text that holds "#".
TEST(GroupChooser, SplitsAtTheFirstHash) {
    const struct {
        const char* text;
        bool split;
        const char* group;
        const char* subgroup;
    } cases[] = {
        {"Фильтры#Масляные", true, "Фильтры", "Масляные"},
        {"#Масляные", true, "", "Масляные"},
        {"Фильтры#", true, "Фильтры", ""},
        {"А#Б#В", true, "А", "Б#В"},
        {"Фильтры", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<GroupChoice> choice = SplitGroupChoice(c.text);
        // ASSERT rather than EXPECT, so that the lines below never read an empty optional.
        ASSERT_EQ(choice.has_value(), c.split) << c.text;
        if (choice) {
            EXPECT_EQ(choice->group, c.group) << c.text;
            EXPECT_EQ(choice->subgroup, c.subgroup) << c.text;
        }
    }
}

// Names must match exactly and are case-sensitive, so a lowercase name or a space after the comma
// checks nothing. With 101 names even a listed car stays unchecked.
TEST(CarCheckList, CheckedCarsAreNamedExactly) {
    const QStringList cars = {"Audi A4", "BMW X5", "Lada 2107"};
    EXPECT_EQ(CheckedCars("BMW X5,Audi A4", cars), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(CheckedCars("bmw x5, Audi A4", cars), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(CheckedCars("", cars), (std::vector<bool>{false, false, false}));
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QString("X%1").arg(i);
    many << "Lada 2107"; // the 101st name is past the list's limit
    EXPECT_EQ(CheckedCars(many.join(','), cars), (std::vector<bool>{false, false, false}));
    // The cell text joins the names with a bare comma and no space.
    EXPECT_EQ(CarsCellText({"Audi A4", "Lada 2107"}), "Audi A4,Lada 2107");
}

// Quantities use a decimal comma. An empty quantity counts as 0, so one scan gives "1". The
// barcode match ignores case ("ab12" is found by "AB12").
TEST(ReceiptScanning, AScanAddsOnePieceToTheLineOfItsBarcode) {
    const struct {
        const char* quantity;
        const char* after;
    } cases[] = {{"1", "2"}, {"2,5", "3,5"}, {"", "1"}, {"0,75", "1,75"}};
    for (const auto& c : cases) {
        std::vector<ReceiptLine> lines(4);
        lines[0][ColCode] = "A1";
        lines[1][ColCode] = "B2";
        lines[1][ColBarcode] = "ab12";
        lines[1][ColQuantity] = c.quantity;
        lines[1][ColPurchasePrice] = "10";
        lines[3][ColCode] = "C3"; // past the first empty line: not present
        lines[3][ColBarcode] = "XX";
        EXPECT_EQ(AddScannedQuantity(lines, "AB12"), 1);
        EXPECT_EQ(lines[1][ColQuantity], c.after);
        // The line sum must be recomputed with the same rule the window uses, not left at its old
        // value.
        EXPECT_EQ(lines[1][ColLineSum], LineSumText(lines[1]));
        EXPECT_EQ(AddScannedQuantity(lines, "XX"), -1);
        EXPECT_EQ(FirstFreeLine(lines), 2);
    }
}

} // namespace
