#include "core/shop/document_mode.h"
#include "documents/sales_receipt_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

// Registered as window 62, the receipt is what the main window's "Выписать" → "товарный чек"
// opens, as a new receipt.
TEST_F(MainWindowTest, WriteOutReceiptOpensTheReceiptWindow) {
    TForm62 receipt;
    Forms::Add(62, &receipt);
    QAction* command = nullptr;
    for (QAction* action : form->MenuWriteOut->actions())
        if (action->text() == "товарный чек")
            command = action;
    ASSERT_NE(command, nullptr);
    emit form->MenuDocuments->aboutToShow();
    ASSERT_TRUE(command->isEnabled());

    QString number;
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, &receipt);
        number = receipt.Edit1->text();
    });
    command->trigger();
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(number, "1");
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
    Forms::Remove(62);
}

} // namespace
