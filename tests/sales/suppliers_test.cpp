#include "core/base/clock.h"
#include "directories_fixture.h"
#include "sales/directory_store.h"
#include "sales/expense_store.h"
#include "sales/expenses_window.h"
#include "sales/suppliers_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace {

// A currency the card's list does not offer: the goods receipt adds an unknown supplier with its
// own currency ("$"), and an expense may carry one written elsewhere. Changing another field must
// leave it as stored, not rewrite it as the first item of the list.
class UnlistedCurrencyTest : public DirectoryDbTest {};

TEST_F(UnlistedCurrencyTest, ASupplierKeepsItsStoredCurrency) {
    TForm72 list;
    TForm74 card;
    Forms::Add(72, &list);
    Forms::Add(74, &card);
    db.execute("execute procedure PROCPOSTAVKA(-1, 'Моторс Трейд', '', '', '', '', '', '', '', '', "
               "0, '', '$')");
    list.show();
    ModalDriver driver([&](QWidget*) {
        auto* currency = static_cast<QComboBox*>(card.Field("ODOPLATI"));
        EXPECT_EQ(currency->currentText(), QString("$"));
        card.SetFieldText("ADRESS", "ул. Мештерул Маноле, 9");
        card.SpeedButton1->click();
    });
    list.SpeedButton3->click();
    EXPECT_EQ(Texts("select ODOPLATI || '|' || ADRESS from POSTAVKA"),
              QStringList{"$|ул. Мештерул Маноле, 9"});

    // A new supplier's list holds the three currencies again, "Лей" chosen.
    ModalDriver adding([&](QWidget*) {
        auto* currency = static_cast<QComboBox*>(card.Field("ODOPLATI"));
        EXPECT_EQ(currency->count(), 3);
        EXPECT_EQ(currency->currentText(), QString("Лей"));
        card.reject();
    });
    list.SpeedButton2->click();
}

TEST_F(UnlistedCurrencyTest, AnExpenseKeepsItsStoredCurrency) {
    TForm35 list;
    TForm36 card;
    Forms::Add(35, &list);
    Forms::Add(36, &card);
    SaveExpense(db, std::nullopt, {Today(), "Аренда", "100", "$", ""});
    list.show();
    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(card.ComboBox2->currentText(), QString("$"));
        card.Edit2->setText("за месяц");
        card.SpeedButton1->click();
    });
    list.SpeedButton2->click();
    EXPECT_EQ(Texts("select ODOPLATI || '|' || PRIMECHANIE from RASHODI"),
              QStringList{"$|за месяц"});
}

} // namespace
