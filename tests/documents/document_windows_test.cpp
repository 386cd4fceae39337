// What the invoice, the waybill and the return waybill share, run over each of them: showing a
// new document, typing lines, saving all lines at once, reopening as the documents journal does,
// changing and saving again, refusals, closing and the goods search.
#include "core/shop/goods_picker.h"
#include "core/windows/form_mode.h"
#include "document_windows_fixture.h"
#include "documents/invoice.h"
#include "documents/return_waybill.h"
#include "documents/waybill.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Runs one set of window tests over the invoice, the waybill and the return waybill, each
// described by a row of Kinds. The accessors turn a row's form number into that window's own
// widgets, whose names differ from window to window. The helpers fill the header a save needs,
// save through the recorded question and load what the database holds. Each test drives the window
// with the clerk's clicks and keys and compares the grid against the stored lines. It ends by
// closing the window, answering the close question whenever the document is unsaved. Today14 is
// the fixture clock's day.
const QDate Today14(2026, 3, 14);
const QString Client = "ООО Ромашка";

// One document kind: its number in Forms, the mode the journal opens it in, its lines table, its
// question and message texts, the caption of a failed save, the code column's title, the grid's
// tooltip and the mode its goods picker gets.
struct Kind {
    const char* name;
    int form;
    DocumentMode openMode;
    const char* table;
    const char* saveQuestion;
    const char* savedText;
    const char* closeQuestion;
    const char* insertCaption;
    const char* codeTitle;
    const char* gridHint;
    int pickerMode;
};

// The waybill and the return waybill share their close question but differ in every other text.
const Kind Kinds[] = {
    {"Invoice", 54, DocumentMode::OpenInvoice, "LISTRAHUNKI", "Сохранить счет?", "Счет сохранен",
     "Закрыть без сохранения счета?", "Ошибка добавления счета", "Артикул", "Дв.клик-Поиск товара",
     PickerMode::Invoice},
    {"Waybill", 56, DocumentMode::OpenWaybill, "LISTNAKLADNI", "Сохранить накладную?",
     "Накладная сохранена", "Закрыть без сохранения накладной?", "Ошибка добавления накладной",
     "Код товара", "Дв.клик-Справочник", PickerMode::Waybill},
    {"ReturnWaybill", 58, DocumentMode::OpenReturnWaybill, "NKLVOZVRAT",
     "Сохранить возвратную накладную?", "Возвратная накладная сохранена",
     "Закрыть без сохранения накладной?", "Ошибка добавления возвр.накладной", "Артикул",
     "Дв.клик-Справочник", PickerMode::ReturnWaybill},
};

// The goods picker's place: takes the mode it is opened in.
class PickerStandIn : public QDialog, public FormMode {
public:
    // Holds the last mode set by the window. The search test clears it after each opening, so the
    // second opening must set it again.
    int mode = 0;
    void SetFormMode(int m) override { mode = m; }
};

class DocumentKindTest : public DocumentWindowsTest, public ::testing::WithParamInterface<Kind> {
protected:
    const Kind& kind() const { return GetParam(); }

    // Forms 54 and 56 map to their windows; any other number falls through to the return waybill.
    DocumentWindow* Window() const {
        switch (kind().form) {
        case 54:
            return invoice.get();
        case 56:
            return waybill.get();
        default:
            return returnWaybill.get();
        }
    }
    QLineEdit* Number() const {
        return kind().form == 54   ? invoice->Edit1
               : kind().form == 56 ? waybill->Edit1
                                   : returnWaybill->Edit1;
    }
    QToolButton* SaveButton() const {
        return kind().form == 54   ? invoice->SpeedButton5
               : kind().form == 56 ? waybill->SpeedButton2
                                   : returnWaybill->SpeedButton4;
    }
    QToolButton* SearchButton() const {
        return kind().form == 54   ? invoice->SpeedButton1
               : kind().form == 56 ? waybill->SpeedButton1
                                   : returnWaybill->SpeedButton5;
    }
    QToolButton* RemoveButton() const {
        return kind().form == 54   ? invoice->SpeedButton3
               : kind().form == 56 ? waybill->SpeedButton5
                                   : returnWaybill->SpeedButton3;
    }
    // What a save requires, typed by the clerk; the client is the document's key.
    void FillHeader() const {
        // The invoice takes the client in two fields and the shop as supplier, the waybill takes
        // the client and its first supplier field, and the return waybill takes the shop and the
        // client.
        switch (kind().form) {
        case 54:
            Clerk::Retype(invoice->ComboBox1, Client);
            Clerk::Retype(invoice->Edit3, Client);
            Clerk::Retype(invoice->Edit2, "Магазин");
            break;
        case 56:
            Clerk::Retype(waybill->ComboBox1, Client);
            Clerk::Retype(waybill->Supplier[0], "Магазин");
            break;
        default:
            Clerk::Retype(returnWaybill->Edit2, "Магазин");
            Clerk::Retype(returnWaybill->ComboBox1, Client);
            break;
        }
    }
    // The document the next showing opens, as the journal names it.
    void SetToOpen(const QString& number, const QString& client) const {
        // The mode is set before the window is shown, because the showing is expected to load the
        // named document instead of starting a new one.
        SetDocumentMode(kind().openMode);
        if (kind().form == 54)
            invoice->SetInvoiceToOpen({Today14, number, client});
        else if (kind().form == 56)
            waybill->SetWaybillToOpen({Today14, number, client});
        else
            returnWaybill->SetReturnWaybillToOpen({Today14, number, client});
    }
    // Loads by today's date, the number and Client, using the loader of the test's kind.
    std::vector<DocumentLine> Stored(const QString& number) {
        if (kind().form == 54)
            return LoadInvoice(db, {Today14, number, Client}).lines;
        if (kind().form == 56)
            return LoadWaybill(db, {Today14, number, Client}).lines;
        return LoadReturnWaybill(db, {Today14, number, Client}).lines;
    }
    // Answers the save question with yes, with No as the default button. Only when succeeds is
    // true is the information box also expected.
    void Save(bool succeeds = true) const {
        MessageRecorder messages;
        messages.answer("Сохранение", kind().saveQuestion, true, MessageRecorder::Default::No);
        if (succeeds)
            messages.expectInfo("Информация", kind().savedText);
        Clerk::Click(SaveButton());
    }
    // Each line becomes one '|'-joined text with its ID, so a mismatch shows which line and field
    // differ.
    static QStringList Texts(const std::vector<DocumentLine>& lines) {
        QStringList texts;
        for (const DocumentLine& l : lines)
            texts << QStringList{l.name, l.code, l.unit, l.quantity, l.price, l.sum, l.id}.join(
                '|');
        return texts;
    }
    // The close without a question a saved document allows; the waybill keeps its requisites.
    void CloseSaved() const {
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(Window()->isVisible());
    }
};

// On an empty database the first number is 1, with the cursor after its single digit. Row 0 holds
// the column titles, and the ID column is hidden.
TEST_P(DocumentKindTest, ShowsAnEmptyNewDocument) {
    Open(Window());
    EXPECT_EQ(Number()->text(), "1");
    EXPECT_EQ(Number()->cursorPosition(), 1);
    EXPECT_EQ(Window()->Label1->text(), "Общая сумма: 0,00 Лей");
    EXPECT_EQ(Row(Window(), 0), QStringList({"Наименование", kind().codeTitle, "Ед.изм.", "Колич.",
                                             "Цена", "Сумма", ""}));
    EXPECT_EQ(Window()->StringGrid1->rowCount(), DocumentWindow::GridLines);
    EXPECT_TRUE(Window()->StringGrid1->isColumnHidden(DocumentWindow::IdColumn));
    EXPECT_EQ(Window()->StringGrid1->toolTip(), kind().gridHint);
    EXPECT_FALSE(Window()->Saved());
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true, MessageRecorder::Default::No);
    Clerk::Key(Qt::Key_Escape);
}

// Saved, reopened as the journal opens it, a line changed and one added, saved again: the stored
// lines are exactly the grid's, none stored twice.
TEST_P(DocumentKindTest, SavesReopensAndSavesTheChangedLines) {
    // "12.5" is typed and kept as "12,5": 2×12,5 = 25 and 3×40 = 120 make the 145 total.
    Open(Window());
    FillHeader();
    TypeLine(Window(), 1, {"Фильтр масляный", "OC90", "шт.", "2", "12.5"});
    TypeLine(Window(), 2, {"Свеча", "SP77", "шт.", "3", "40"});
    EXPECT_EQ(Row(Window(), 1).mid(0, 6),
              QStringList({"Фильтр масляный", "OC90", "шт.", "2", "12,5", "25"}));
    EXPECT_EQ(Window()->Label1->text(), "Общая сумма: 145 Лей");
    Save();
    EXPECT_TRUE(Window()->Saved());
    EXPECT_EQ(StoredRows(kind().table), 2);
    EXPECT_EQ(Texts(Stored("1")), Texts(Window()->Lines()));
    EXPECT_FALSE(Window()->CellText(2, DocumentWindow::IdColumn).isEmpty());
    CloseSaved();

    // The client is given in lower case, and the stored lines are still expected to load.
    SetToOpen("1", "ооо ромашка");
    Open(Window());
    EXPECT_EQ(Number()->text(), "1");
    EXPECT_EQ(Texts(Window()->Lines()), Texts(Stored("1")));
    EXPECT_EQ(Window()->Label1->text(), "Общая сумма: 145 Лей");
    EXPECT_FALSE(Window()->Saved());

    TypeCell(Window(), 1, DocumentWindow::CountColumn, "4");
    TypeLine(Window(), 3, {"Колодки", "BP10", "шт.", "1", "300"});
    EXPECT_EQ(Window()->Label1->text(), "Общая сумма: 470 Лей");
    Save();
    // Three rows after the second save, not five: the two earlier lines are not stored again.
    EXPECT_EQ(StoredRows(kind().table), 3);
    const std::vector<DocumentLine> stored = Stored("1");
    EXPECT_EQ(Texts(stored), Texts(Window()->Lines()));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].sum, "50");
    CloseSaved();
    // Closing resets the open mode to New.
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
}

// A line the database refuses, or a number no column holds: an error under the document's
// caption, nothing of the document stored, not saved, so closing still asks.
TEST_P(DocumentKindTest, ARefusedLineStoresNothing) {
    Open(Window());
    FillHeader();
    TypeLine(Window(), 1, {"Фильтр", "OC90", "шт.", "1", "10"});
    TypeLine(Window(), 2, {"Свеча", "SP77", "шт.", "1", "10"});
    // A price of 10 000 digits, pasted into the cell's editor.
    QApplication::clipboard()->setText("1" + QString(9999, u'0'));
    Clerk::ClickCell(Window()->StringGrid1, 1, DocumentWindow::PriceColumn);
    Clerk::Key(Qt::Key_F2);
    Clerk::Key(Qt::Key_A, Qt::ControlModifier);
    Clerk::Key(Qt::Key_V, Qt::ControlModifier);
    Clerk::Key(Qt::Key_Return);
    // The grid keeps all 10 000 pasted digits in the cell.
    EXPECT_EQ(Window()->CellText(2, DocumentWindow::PriceColumn).size(), 10000);
    {
        MessageRecorder messages;
        messages.answer("Сохранение", kind().saveQuestion, true);
        // The number that no column holds is reported with its line number.
        messages.expectError(kind().insertCaption, "Строка 2: число слишком велико для документа.");
        Clerk::Click(SaveButton());
    }
    TypeCell(Window(), 2, DocumentWindow::PriceColumn, "10");
    // With the price set back, a 301-character name is the next refusal; only its caption is
    // checked.
    TypeCell(Window(), 2, DocumentWindow::NameColumn, QString(301, QChar(u'я')));
    {
        MessageRecorder messages;
        messages.answer("Сохранение", kind().saveQuestion, true);
        messages.expectError(kind().insertCaption);
        Clerk::Click(SaveButton());
    }
    EXPECT_EQ(StoredRows(kind().table), 0);
    EXPECT_FALSE(Window()->Saved());
    {
        MessageRecorder messages;
        // Answering no keeps the window open.
        messages.answer("Внимание!", kind().closeQuestion, false, MessageRecorder::Default::No);
        Clerk::Key(Qt::Key_Escape);
    }
    EXPECT_TRUE(Window()->isVisible());
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(Window()->isVisible());
}

// Numbers typed into the grid: "." is ",", one "," only, no signs; letters change nothing.
TEST_P(DocumentKindTest, TypedNumbersKeepToDigitsAndOneComma) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* sum;
    };
    Open(Window());
    TypeLine(Window(), 1, {"Фильтр", "OC90", "шт.", "1", "10"});
    // With the price at 10: "2.5" becomes 2,5 with sum 25, and "1,2,3" keeps only its first comma,
    // giving 1,23 and 12,3. "-5" loses its sign, and "abc" leaves the previous 5 in place.
    for (const Case& c : {Case{"2.5", "2,5", "25"}, Case{"1,2,3", "1,23", "12,3"},
                          Case{"-5", "5", "50"}, Case{"abc", "5", "50"}}) {
        TypeCell(Window(), 1, DocumentWindow::CountColumn, c.typed);
        EXPECT_EQ(Window()->CellText(1, DocumentWindow::CountColumn), c.kept)
            << c.typed << " kept "
            << Window()->CellText(1, DocumentWindow::CountColumn).toStdString();
        EXPECT_EQ(Window()->CellText(1, DocumentWindow::SumColumn), c.sum) << c.typed;
    }
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
}

// A number still in use (a document deleted after it) gives way to the highest number + 1.
TEST_P(DocumentKindTest, ANumberInUseGivesWayToTheHighestPlusOne) {
    Open(Window());
    FillHeader();
    // With number 2 saved on an empty table, the next new document gets 3, the highest plus one.
    Clerk::Retype(Number(), "2");
    TypeLine(Window(), 1, {"Фильтр", "OC90", "шт.", "1", "10"});
    Save();
    CloseSaved();
    Open(Window());
    EXPECT_EQ(Number()->text(), "3");
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
}

TEST_P(DocumentKindTest, ClosingUnsavedAsksAndResetsTheMode) {
    // A document that doesn't exist opens as an empty grid. The mode stays the journal's until the
    // window actually closes.
    SetToOpen("9", "Нет такого");
    Open(Window());
    EXPECT_EQ(Window()->CellText(1, DocumentWindow::NameColumn), "");
    {
        MessageRecorder messages;
        messages.answer("Внимание!", kind().closeQuestion, false, MessageRecorder::Default::No);
        Clerk::Key(Qt::Key_Escape);
    }
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(CurrentDocumentMode(), kind().openMode);
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
}

// "Поиск товара" and a double click on the grid open the goods picker in the document's mode.
TEST_P(DocumentKindTest, TheGoodsSearchOpensInTheDocumentsMode) {
    PickerStandIn picker;
    Forms::Add(17, &picker);
    Open(Window());
    // Called for each modal shown. It checks the mode and clears it, so the second opening must
    // set it anew.
    ModalDriver driver([&](QWidget* shown) {
        EXPECT_EQ(shown, &picker);
        EXPECT_EQ(picker.mode, kind().pickerMode);
        picker.mode = 0;
    });
    Clerk::Click(SearchButton());
    Clerk::DoubleClickCell(Window()->StringGrid1, 3, DocumentWindow::NameColumn);
    EXPECT_EQ(driver.count(), 2u);
    // PickerRefusesZeroStock is true for every kind's mode except the return waybill's.
    EXPECT_EQ(PickerRefusesZeroStock(kind().pickerMode), kind().form != 58);
    Forms::Remove(17);
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
}

// The selected line goes after a question by its name and article; the lines below move up.
TEST_P(DocumentKindTest, RemovesTheSelectedLine) {
    Open(Window());
    TypeLine(Window(), 1, {"Фильтр Масляный", "OC90", "шт.", "1", "10"});
    TypeLine(Window(), 2, {"Свеча", "SP77", "шт.", "2", "40"});
    Clerk::ClickCell(Window()->StringGrid1, 0, DocumentWindow::CodeColumn);
    {
        MessageRecorder messages;
        // The question gives the line's name in lower case, followed by its code.
        messages.answer("Удаление", "Удалить фильтр масляный OC90?", true,
                        MessageRecorder::Default::No);
        Clerk::Click(RemoveButton());
    }
    EXPECT_EQ(Row(Window(), 1).mid(0, 6), QStringList({"Свеча", "SP77", "шт.", "2", "40", "80"}));
    EXPECT_EQ(Window()->Label1->text(), "Общая сумма: 80 Лей");
    MessageRecorder messages;
    messages.answer("Внимание!", kind().closeQuestion, true);
    Clerk::Key(Qt::Key_Escape);
}

// A document of 998 lines, the grid full: stored whole in one save; Enter past the last line
// warns.
TEST_P(DocumentKindTest, ADocumentOf998Lines) {
    // The lines are handed in before the window is shown, one per grid line, as column and text
    // pairs with count 1, price 2 and sum 2. The total label is 998 × 2 = 1996.
    HandedLines lines;
    for (int i = 0; i < DocumentWindow::GridLines; ++i)
        lines.rows.push_back({{0, "Товар " + QString::number(i + 1)},
                              {1, "C" + QString::number(i + 1)},
                              {2, "шт."},
                              {3, "1"},
                              {4, "2"},
                              {5, "2"}});
    lines.totalLabel = "Общая сумма:1996 Лей";
    Window()->HandLines(lines);
    Open(Window());
    EXPECT_EQ(Window()->Lines().size(), size_t(DocumentWindow::GridLines));
    FillHeader();
    Save();
    EXPECT_EQ(StoredRows(kind().table), DocumentWindow::GridLines);
    // Enter on the sum cell of the last grid row has no line to walk on to, so the window warns.
    Clerk::ClickCell(Window()->StringGrid1, DocumentWindow::GridLines - 1,
                     DocumentWindow::SumColumn);
    {
        MessageRecorder messages;
        messages.expectWarning("Внимание!", "Последняя строка таблицы!");
        Clerk::Key(Qt::Key_Return);
    }
    CloseSaved();
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentKindTest, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
