/*
 * Drives the sales receipt window through the fixture. It covers the blank new receipt, sums typed
 * into the grid, Enter moving through the grid, the checks before saving, and save and reopen. It
 * also covers a refused save, the questions on closing, line deletion, the calculator and the
 * goods-line interface. Each MessageRecorder scope lists the messages expected and the answers
 * given to them, and the fixture's clock fixes today's date.
 */
#include "core/base/number_text.h"
#include "documents/sales_receipt.h"
#include "platform_recorder.h"
#include "sales_receipt_window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

namespace {

const QDate ReceiptToday14(2026, 3, 14);

TEST_F(SalesReceiptWindowTest, ShowsAnEmptyNewReceipt) {
    // Text left over from before must be cleared when the window is shown.
    form->Edit2->setText("осталось от прошлого");
    form->show();
    EXPECT_EQ(form->windowTitle(), "Товарный чек");
    // No receipts are stored, so the number is 1, with the cursor placed after it.
    EXPECT_EQ(form->Edit1->text(), "1");
    EXPECT_EQ(form->Edit1->cursorPosition(), 1);
    EXPECT_EQ(form->Edit2->text(), "");
    EXPECT_EQ(form->DateTimePicker1->date(), ReceiptToday14);
    EXPECT_EQ(form->DateTimePicker1->toolTip(), "Укажите дату выдачи");
    // An empty total prints with two decimals, while a typed total prints as the sums do ("25").
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 0,00 Лей");
    EXPECT_EQ(form->Conditions[0]->text(),
              "1.Упаковка чистая,без повреждений(без надписей маркером "
              "и следов скотча, наклеек перевозчика)");
    EXPECT_EQ(form->Conditions[3]->text(),
              "4.Возврат рассматривается в течении 10 дней с момента получения товара");
    // Row 0 is the title row; the hidden id column is empty.
    EXPECT_EQ(Row(0),
              QStringList({"Наименование", "Артикул", "Ед.изм.", "Колич.", "Цена", "Сумма", ""}));
    EXPECT_EQ(form->StringGrid1->rowCount(), TForm62::GridLines);
    EXPECT_TRUE(form->StringGrid1->isColumnHidden(TForm62::IdColumn));
    EXPECT_EQ(form->StringGrid1->toolTip(), "Дв.клик-Поиск товара");
    EXPECT_EQ(form->CurrentLine(), 1);
    EXPECT_EQ(form->ComboBox1->currentText(), "Русский");
    EXPECT_FALSE(form->ComboBox1->isVisibleTo(form.get()));
    const QStringList hints = {"Поиск товара", "Калькулятор", "Удалить выбр.товар", "Печать чека",
                               "Сохранить чек"};
    const QList<QToolButton*> buttons = {form->SpeedButton1, form->SpeedButton2, form->SpeedButton3,
                                         form->SpeedButton4, form->SpeedButton5};
    // The tooltips follow the button order 1 to 5.
    for (int i = 0; i < hints.size(); ++i)
        EXPECT_EQ(buttons[i]->toolTip(), hints[i]);
    EXPECT_FALSE(form->Saved());
    form->hide();
}

// Typed numbers take "," for ".", drop letters, and the line's sum follows price x quantity,
// overwriting a sum typed by hand.
TEST_F(SalesReceiptWindowTest, TypedLinesComputeTheirSumsAndTheTotal) {
    form->show();
    TypeLine(1, "Фильтр", "OC90", "2", "12.5");
    // "12.5" is shown as "12,5", and 2 × 12,5 = 25.
    EXPECT_EQ(Row(1), QStringList({"Фильтр", "OC90", "шт.", "2", "12,5", "25", ""}));
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 25 Лей");
    TypeLine(2, "Свеча", "SP77", "3", "0,3x33");
    // The "x" is dropped, leaving 0,333; 3 × 0,333 = 0,999 is cut to 0,99, and the total is 25,99.
    EXPECT_EQ(Row(2), QStringList({"Свеча", "SP77", "шт.", "3", "0,333", "0,99", ""}));
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 25,99 Лей");
    Type(2, TForm62::SumColumn, "100");
    // The hand-typed 100 is replaced by price × quantity again.
    EXPECT_EQ(form->CellText(2, TForm62::SumColumn), "0,99");
    form->hide();
}

// Enter walks the columns up to "Сумма", then on to the next line's name; past the grid's last
// line it warns instead.
TEST_F(SalesReceiptWindowTest, EnterMovesAlongTheLine) {
    struct Case {
        int row, column, nextRow, nextColumn;
    };
    form->show();
    const int last = TForm62::GridLines - 1;
    // Enter goes from name to article and from price to sum, and from sum to the next line's name;
    // in the middle and on the last line it still moves within the line.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{0, 4, 0, 5}, Case{0, 5, 1, 0}, Case{10, 3, 10, 4},
                          Case{last, 2, last, 3}}) {
        form->StringGrid1->setCurrentCell(c.row, c.column);
        QTest::keyClick(form->StringGrid1, Qt::Key_Return);
        EXPECT_EQ(form->StringGrid1->currentRow(), c.nextRow) << c.row << "," << c.column;
        EXPECT_EQ(form->StringGrid1->currentColumn(), c.nextColumn) << c.row << "," << c.column;
    }
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Последняя строка таблицы!");
    // Enter on the last line's sum column warns and stays on that line.
    form->StringGrid1->setCurrentCell(last, TForm62::SumColumn);
    QTest::keyClick(form->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(form->StringGrid1->currentRow(), last);
    form->hide();
}

TEST_F(SalesReceiptWindowTest, SaveRefusesAReceiptWithoutSellerOrLines) {
    form->show();
    {
        // The order of the checks: seller first, then lines, then the confirmation, where the
        // answer No stores nothing.
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите продавца!");
        form->SpeedButton5->click();
    }
    form->Edit2->setText("Иванов");
    {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Таблица не заполнена!");
        form->SpeedButton5->click();
    }
    TypeLine(1, "Фильтр", "OC90", "1", "10");
    {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить товарный чек?", false,
                        MessageRecorder::Default::No);
        form->SpeedButton5->click();
    }
    EXPECT_EQ(StoredLines(), 0);
    EXPECT_FALSE(form->Saved());
    form->hide();
}

TEST_F(SalesReceiptWindowTest, SavesAndReopensTheReceipt) {
    form->show();
    // A single space as the number gets a fresh number, 1, on save.
    form->Edit1->setText(" ");
    form->Edit2->setText("Иванов");
    form->Edit3->setText("ул. Складская, 1");
    form->Edit4->setText("000-00-00");
    form->Edit5->setText("Петров");
    form->DateTimePicker1->setDate(QDate(2026, 3, 10));
    TypeLine(1, "Фильтр масляный", "OC90", "2", "12,5");
    TypeLine(2, "Свеча", "SP77", "3", "40");
    {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить товарный чек?", true,
                        MessageRecorder::Default::No);
        messages.expectInfo("Информация", "Товарный чек сохранен");
        form->SpeedButton5->click();
    }
    EXPECT_TRUE(form->Saved());
    EXPECT_EQ(form->Edit1->text(), "1"); // a single space gives a fresh number
    EXPECT_EQ(StoredLines(), 2);
    // Saved twice: the lines are changed, not stored again.
    Type(2, TForm62::CountColumn, "1");
    {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить товарный чек?", true);
        messages.expectInfo("Информация", "Товарный чек сохранен");
        form->SpeedButton5->click();
    }
    EXPECT_EQ(StoredLines(), 2);
    // Saved: closing asks nothing.
    form->reject();
    EXPECT_FALSE(form->isVisible());

    // Opened as the documents journal opens it.
    SetDocumentMode(DocumentMode::OpenSalesReceipt);
    // The seller is given in capitals and still finds the receipt.
    form->SetReceiptToOpen({QDate(2026, 3, 10), "1", "ИВАНОВ"});
    form->show();
    EXPECT_EQ(form->Edit1->text(), "1");
    EXPECT_EQ(form->Edit2->text(), "Иванов");
    EXPECT_EQ(form->Edit3->text(), "ул. Складская, 1");
    EXPECT_EQ(form->Edit4->text(), "000-00-00");
    EXPECT_EQ(form->Edit5->text(), "Петров");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 3, 10));
    EXPECT_EQ(Row(1).mid(0, 6), QStringList({"Фильтр масляный", "OC90", "шт.", "2", "12,5", "25"}));
    EXPECT_EQ(Row(2).mid(0, 6), QStringList({"Свеча", "SP77", "шт.", "1", "40", "40"}));
    EXPECT_FALSE(form->CellText(1, TForm62::IdColumn).isEmpty());
    EXPECT_EQ(form->CellText(3, TForm62::NameColumn), "");
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 65 Лей");

    // Changed and saved again: the stored lines change, a new one is added, none doubles.
    Type(1, TForm62::CountColumn, "4");
    TypeLine(3, "Колодки", "BP10", "1", "300");
    {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить товарный чек?", true);
        messages.expectInfo("Информация", "Товарный чек сохранен");
        form->SpeedButton5->click();
    }
    const StoredReceipt stored = LoadReceipt(db, {QDate(2026, 3, 10), "1", "Иванов"});
    ASSERT_EQ(stored.lines.size(), 3u);
    EXPECT_EQ(stored.lines[0].sum, "50");
    EXPECT_EQ(stored.lines[2].name, "Колодки");
    form->reject();
    // Closing resets the mode to New.
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
}

// A save the database refuses shows the database's message, stores no line and leaves the
// receipt unsaved, so closing still asks.
TEST_F(SalesReceiptWindowTest, FailedSaveStoresNothingAndStaysUnsaved) {
    form->show();
    form->Edit2->setText("Иванов");
    TypeLine(1, "Фильтр", "OC90", "1", "10");
    // A 301-character name the database refuses, so the whole save fails.
    TypeLine(2, QString(301, QChar(u'я')), "X", "1", "10");
    {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить товарный чек?", true);
        messages.expectError("Ошибка добавления тов.чека");
        form->SpeedButton5->click();
    }
    EXPECT_FALSE(form->Saved());
    EXPECT_EQ(StoredLines(), 0);
    // The refused text stays in the grid.
    EXPECT_EQ(form->CellText(2, TForm62::NameColumn).size(), 301);
    MessageRecorder messages;
    messages.answer("Внимание!", "Закрыть без сохранения чека?", false,
                    MessageRecorder::Default::No);
    form->reject();
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

TEST_F(SalesReceiptWindowTest, ClosingUnsavedAsksAndResetsTheMode) {
    SetDocumentMode(DocumentMode::OpenSalesReceipt);
    // No such receipt is stored, so the grid opens empty.
    form->SetReceiptToOpen({ReceiptToday14, "9", "Нет такого"});
    form->show();
    EXPECT_EQ(form->CellText(1, TForm62::NameColumn), "");
    {
        MessageRecorder messages;
        messages.answer("Внимание!", "Закрыть без сохранения чека?", false);
        form->reject();
    }
    EXPECT_TRUE(form->isVisible());
    // A refused close keeps both the window and the open mode.
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::OpenSalesReceipt);
    MessageRecorder messages;
    messages.answer("Внимание!", "Закрыть без сохранения чека?", true);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
}

// Deleting a line asks by its name and article; the lines below move up, the stored receipt is
// not touched.
TEST_F(SalesReceiptWindowTest, DeletesTheSelectedLine) {
    form->show();
    TypeLine(1, "Фильтр Масляный", "OC90", "1", "10");
    TypeLine(2, "Свеча", "SP77", "2", "40");
    form->StringGrid1->setCurrentCell(0, TForm62::CodeColumn);
    {
        MessageRecorder messages;
        // The question shows the name in lower case followed by the article; the line is picked by
        // the current row, whatever the column.
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", false,
                        MessageRecorder::Default::No);
        form->SpeedButton3->click();
    }
    EXPECT_EQ(form->CellText(1, TForm62::NameColumn), "Фильтр Масляный");
    {
        MessageRecorder messages;
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", true);
        form->SpeedButton3->click();
    }
    EXPECT_EQ(Row(1).mid(0, 6), QStringList({"Свеча", "SP77", "шт.", "2", "40", "80"}));
    EXPECT_EQ(form->CellText(2, TForm62::NameColumn), "");
    // One grid row fewer and a total of only the remaining 80.
    EXPECT_EQ(form->StringGrid1->rowCount(), TForm62::GridLines - 1);
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 80 Лей");
    // An empty line: nothing to ask.
    form->StringGrid1->setCurrentCell(5, 0);
    form->SpeedButton3->click();
    form->hide();
}

TEST_F(SalesReceiptWindowTest, CalculatorGoesToThePlatform) {
    PlatformRecorder platform;
    form->SpeedButton2->click();
    ASSERT_EQ(platform.calls().size(), 1u);
    EXPECT_EQ(platform.calls()[0].kind, PlatformRecorder::Kind::Calculator);
    // Makes the calculator launch fail, which must show the error below.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    form->SpeedButton2->click();
}

// The basket hands all its lines at once through the goods-line interface, without knowing the
// window: shown first (a fresh receipt), then every line into its own row.
TEST_F(SalesReceiptWindowTest, TakesTheLinesOfABasket) {
    // The mode left behind must not make the window open a stored receipt.
    SetDocumentMode(DocumentMode::OpenSalesReceipt); // left over from the journal
    auto* target = dynamic_cast<GoodsLineTarget*>(Forms::Get(62));
    ASSERT_NE(target, nullptr);
    form->show();
    target->FillRow(
        1, {{0, "Фильтр масляный"}, {1, "OC90"}, {2, "шт."}, {3, "2"}, {4, "120"}, {5, "240"}});
    // The basket's own sum stays (a discount), it is not price x quantity.
    target->FillRow(2,
                    {{0, "Свеча"}, {1, "SP77"}, {2, "шт."}, {3, "1"}, {4, "40,5"}, {5, "38,25"}});
    target->FillRow(0, {{0, "title row"}});
    target->FillRow(TForm62::GridLines + 1, {{0, "past the grid"}});
    // The label is taken as given, not recomputed.
    target->SetTotalLabel("Общая сумма: 278,25 Лей");
    EXPECT_EQ(Row(1), QStringList({"Фильтр масляный", "OC90", "шт.", "2", "120", "240", ""}));
    EXPECT_EQ(Row(2), QStringList({"Свеча", "SP77", "шт.", "1", "40,5", "38,25", ""}));
    EXPECT_EQ(Row(3)[0], "");
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 278,25 Лей");
    EXPECT_EQ(form->Edit1->text(), "1") << "a new receipt, whatever mode was left behind";
    form->hide();

    // The next showing starts empty again.
    form->show();
    EXPECT_EQ(form->CellText(1, TForm62::NameColumn), "");
    form->hide();
}

} // namespace
