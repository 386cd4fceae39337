// The invoice window's own ways: the recipient list and the payer, the Enter walk of its header,
// the discount handed over by the sale, and its printouts.
#include "core/base/receipt_settings_keys.h"
#include "document_windows_fixture.h"
#include "report/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class InvoiceWindowTest : public DocumentWindowsTest {
protected:
    void CloseUnsaved() {
        MessageRecorder messages;
        messages.answer("Внимание!", "Закрыть без сохранения счета?", true);
        Clerk::Key(Qt::Key_Escape);
    }
    // "Печать счета" clicked; the texts of the preview's page.
    QStringList PrintedTexts() {
        QStringList texts;
        ModalDriver driver([&](QWidget* shown) {
            auto* preview = qobject_cast<ReportPreview*>(shown);
            ASSERT_NE(preview, nullptr);
            ASSERT_EQ(preview->report().pages.size(), 1u);
            texts = preview->report().pages[0].texts();
        });
        Clerk::Click(invoice->SpeedButton4);
        EXPECT_EQ(driver.count(), 1u);
        return texts;
    }
};

TEST_F(InvoiceWindowTest, ShowsItsHeaderAndCommands) {
    Open(invoice.get());
    EXPECT_EQ(invoice->windowTitle(), "Счет-фактура");
    EXPECT_EQ(invoice->DateTimePicker1->date(), QDate(2026, 3, 14));
    EXPECT_EQ(invoice->DateTimePicker2->date(), QDate(2026, 3, 14));
    EXPECT_FALSE(invoice->CheckBox1->isChecked());
    EXPECT_EQ(invoice->CheckBox1->toolTip(), "Учитывать ПДВ 20%");
    EXPECT_FALSE(invoice->GroupBox1->isVisibleTo(invoice.get()));
    EXPECT_EQ(invoice->Edit4->text(), "0");
    const QList<QToolButton*> buttons = {invoice->SpeedButton1, invoice->SpeedButton2,
                                         invoice->SpeedButton3, invoice->SpeedButton4,
                                         invoice->SpeedButton5};
    const QStringList hints = {"Поиск товара", "Калькулятор", "Убрать выбр.товар", "Печать счета",
                               "Сохранить счет"};
    for (int i = 0; i < hints.size(); ++i)
        EXPECT_EQ(buttons[i]->toolTip(), hints[i]);
    CloseUnsaved();
}

// The list holds the clients by name, none chosen; choosing one overwrites a payer typed before,
// while a recipient typed by hand leaves the payer alone.
TEST_F(InvoiceWindowTest, ChoosingARecipientOverwritesThePayer) {
    db.execute("insert into CLIENTS (ID, CLIENT) values (1, 'ооо Ромашка')");
    db.execute("insert into CLIENTS (ID, CLIENT) values (2, 'ООО Астра')");
    Open(invoice.get());
    ASSERT_EQ(invoice->ComboBox1->count(), 2);
    EXPECT_EQ(invoice->ComboBox1->itemText(0), "ООО Астра");
    EXPECT_EQ(invoice->ComboBox1->currentText(), "");
    Clerk::Retype(invoice->Edit3, "Иванов");
    Clerk::ChooseFromList(invoice->ComboBox1, "ооо Ромашка");
    EXPECT_EQ(invoice->Edit3->text(), "ооо Ромашка");
    Clerk::Retype(invoice->Edit3, "Иванов");
    Clerk::Retype(invoice->ComboBox1, "Петров");
    EXPECT_EQ(invoice->Edit3->text(), "Иванов");
    EXPECT_EQ(invoice->ComboBox1->count(), 2);
    CloseUnsaved();
}

// An empty clients directory leaves the list empty; a recipient can still be typed and saved.
TEST_F(InvoiceWindowTest, AnEmptyClientsDirectoryStillTakesATypedRecipient) {
    Open(invoice.get());
    EXPECT_EQ(invoice->ComboBox1->count(), 0);
    Clerk::Retype(invoice->ComboBox1, "Новый клиент");
    Clerk::Retype(invoice->Edit3, "Новый клиент");
    Clerk::Retype(invoice->Edit2, "Магазин");
    TypeLine(invoice.get(), 1, {"Фильтр", "OC90", "шт.", "1", "10"});
    MessageRecorder messages;
    messages.answer("Сохранение", "Сохранить счет?", true);
    messages.expectInfo("Информация", "Счет сохранен");
    Clerk::Click(invoice->SpeedButton5);
    EXPECT_EQ(LoadInvoice(db, {QDate(2026, 3, 14), "1", "НОВЫЙ КЛИЕНТ"}).header.recipient,
              "Новый клиент");
    Clerk::Key(Qt::Key_Escape);
}

// Enter walks the header in its order and ends in the grid.
TEST_F(InvoiceWindowTest, EnterWalksTheHeaderIntoTheGrid) {
    Open(invoice.get());
    Clerk::Click(invoice->Edit1);
    const QList<QWidget*> walk = {
        invoice->DateTimePicker1, invoice->ComboBox1, invoice->Edit3,      invoice->Edit2,
        invoice->DateTimePicker2, invoice->CheckBox1, invoice->StringGrid1};
    for (QWidget* next : walk) {
        Clerk::Key(Qt::Key_Return);
        EXPECT_TRUE(HasFocus(next)) << next->metaObject()->className();
    }
    EXPECT_EQ(invoice->ComboBox1->count(), 0) << "Enter adds nothing to the list";
    CloseUnsaved();
}

// The checks of a save, in order, each focusing its input.
TEST_F(InvoiceWindowTest, SaveNamesTheFirstMissingInput) {
    Open(invoice.get());
    struct Step {
        const char* message;
        QWidget* focus;
        std::function<void()> fill;
    };
    const Step steps[] = {
        {"Укажите получателя!", invoice->ComboBox1,
         [&] { Clerk::Retype(invoice->ComboBox1, "Клиент"); }},
        {"Укажите плательшика!", invoice->Edit3, [&] { Clerk::Retype(invoice->Edit3, "Клиент"); }},
        {"Укажите поставщика!", invoice->Edit2, [&] { Clerk::Retype(invoice->Edit2, "Магазин"); }},
        {"Таблица не заполнена!", invoice->StringGrid1, [] {}},
    };
    for (const Step& step : steps) {
        {
            MessageRecorder messages;
            messages.expectError("Ошибка", step.message);
            Clerk::Click(invoice->SpeedButton5);
        }
        EXPECT_TRUE(HasFocus(step.focus)) << step.message;
        step.fill();
    }
    EXPECT_EQ(StoredRows("LISTRAHUNKI"), 0);
    CloseUnsaved();
}

// The printout's VAT, one fifth on top when ticked, into the hidden total fields; the layout
// follows the receipt's language choice.
TEST_F(InvoiceWindowTest, PrintsTheVatInTheChosenLanguage) {
    Open(invoice.get());
    TypeLine(invoice.get(), 1, {"Фильтр", "OC90", "шт.", "1", "10,01"});
    QStringList texts = PrintedTexts();
    EXPECT_EQ(texts.mid(texts.indexOf("Итого:"), 6),
              QStringList({"Итого:", "10,01", "В т.ч.НДС:", "0,00", "Всего:", "10,01"}));
    EXPECT_EQ(invoice->Edit6->text(), "0");
    Clerk::Click(invoice->CheckBox1);
    texts = PrintedTexts();
    EXPECT_EQ(texts.mid(texts.indexOf("Итого:"), 6),
              QStringList({"Итого:", "10,01", "В т.ч.НДС:", "2,00", "Всего:", "12,01"}));
    EXPECT_EQ(invoice->Edit5->text(), "10,01");
    EXPECT_EQ(invoice->Edit6->text(), "2,00");
    EXPECT_EQ(invoice->Edit7->text(), "12,01");

    ASSERT_TRUE(WriteConfig(ReceiptSettings::PrintLanguageKey, "Латвийский"));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopNameKey, "Veikals SIA"));
    ASSERT_TRUE(WriteConfig("Rkv3", "Banka"));
    texts = PrintedTexts();
    EXPECT_EQ(texts.first(), "Rekins – faktura, Nr. 1");
    EXPECT_TRUE(texts.contains("Veikals SIA"));
    EXPECT_TRUE(texts.contains("Banka: Banka"));
    EXPECT_EQ(texts.mid(texts.indexOf("Kopā:"), 6),
              QStringList({"Kopā:", "10,01", "PVN (20%):", "2,00", "Kopā ar PVN:", "12,01"}));
    CloseUnsaved();
}

// The sale hands its discount over with its line: the hidden discount ticked and filled, and the
// printout names it.
TEST_F(InvoiceWindowTest, TakesTheDiscountOfTheSale) {
    invoice->HandLines({{{{0, "Свеча"}, {1, "SP77"}, {2, "шт."}, {3, "2"}, {4, "40"}, {5, "76"}}},
                        "Общая сумма:76 Лей",
                        "5"});
    Open(invoice.get());
    EXPECT_EQ(Row(invoice.get(), 1).mid(0, 6),
              QStringList({"Свеча", "SP77", "шт.", "2", "40", "76"}));
    EXPECT_EQ(invoice->Label1->text(), "Общая сумма:76 Лей");
    EXPECT_TRUE(invoice->CheckBox2->isChecked());
    EXPECT_EQ(invoice->Edit4->text(), "5");
    EXPECT_TRUE(PrintedTexts().contains("Скидка: 5%"));
    CloseUnsaved();
    // The next showing is a fresh invoice again.
    Open(invoice.get());
    EXPECT_FALSE(invoice->CheckBox2->isChecked());
    EXPECT_EQ(invoice->CellText(1, DocumentWindow::NameColumn), "");
    CloseUnsaved();
}

} // namespace
