/*
 * Shows TForm79 through ShowModal while a ModalDriver callback acts on it during the modal
 * showing, reading its labels and then accepting or rejecting. After ShowModal returns, the tests
 * check the result code, that the form is hidden, and its label texts.
 */
#include "core/ui/modal.h"
#include "core/windows/about_window.h"
#include "support/modal_driver.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(AboutWindow, ShowsNameAndVersionAndClosesWithOk) {
    TForm79 form;
    QStringList texts;
    // Runs once per modal showing, while the dialog is visible, so the labels are read as the user
    // sees them.
    ModalDriver driver([&](QWidget* shown) {
        auto* about = qobject_cast<TForm79*>(shown);
        ASSERT_EQ(about, &form);
        EXPECT_TRUE(about->isVisible());
        for (const QLabel* label : about->findChildren<QLabel*>())
            texts << label->text();
        about->Button1->click();
    });
    EXPECT_EQ(ShowModal(&form), QDialog::Accepted);
    EXPECT_EQ(driver.count(), 1u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Label1->text(), "Торговля и услуги");
    EXPECT_EQ(form.Label2->text(), "v.1.0 (24.05.2025)");
    EXPECT_FALSE(form.Label3->text().isEmpty());
    EXPECT_TRUE(texts.contains("Торговля и услуги"));
}

TEST(AboutWindow, EscClosesItToo) {
    TForm79 form;
    // reject() is what Esc triggers in a QDialog, giving Rejected.
    ModalDriver driver([](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
    EXPECT_EQ(ShowModal(&form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
