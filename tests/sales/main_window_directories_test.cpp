/*
 * Registers eight windows with Forms under the numbers 33–36 and 72–75, then refreshes the main
 * window's command states so the commands see them. The single test runs two tool buttons and four
 * menu items in turn. For each one it checks that the control is enabled, fires it, and expects
 * exactly one modal window: the one registered under the case's number, with the case's caption.
 * TearDown removes every registration before the windows are destroyed, so no registration
 * outlives its window.
 */
#include "sales/clients_window.h"
#include "sales/expenses_window.h"
#include "sales/sellers_window.h"
#include "sales/suppliers_window.h"
#include "windows/main_window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The main window's "Клиенты" and "Расходы" and the menu items of the directories come alive
// once the windows are registered, as app/ registers them, and open them.
class MainWindowDirectoriesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        windows.push_back(std::make_unique<TForm33>());
        windows.push_back(std::make_unique<TForm34>());
        windows.push_back(std::make_unique<TForm35>());
        windows.push_back(std::make_unique<TForm36>());
        windows.push_back(std::make_unique<TForm72>());
        windows.push_back(std::make_unique<TForm73>());
        windows.push_back(std::make_unique<TForm74>());
        windows.push_back(std::make_unique<TForm75>());
        // numbers[i] pairs with windows[i] by position, so this list must follow the order of the
        // pushes above or a window lands under the wrong number.
        const int numbers[] = {33, 34, 35, 36, 72, 73, 74, 75};
        for (size_t i = 0; i < windows.size(); ++i)
            Forms::Add(numbers[i], windows[i].get());
        // Command states are computed from what is registered, so they are refreshed only after
        // every Add.
        form->UpdateCommandStates();
    }
    void TearDown() override {
        for (int number : {33, 34, 35, 36, 72, 73, 74, 75})
            Forms::Remove(number);
        windows.clear();
        MainWindowTest::TearDown();
    }
    // Matches the whole caption exactly; a missing item records a non-fatal failure and yields
    // nullptr, which the caller's ASSERT_NE then turns into a stop for that case.
    QAction* MenuItem(QMenu* menu, const QString& caption) {
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        return nullptr;
    }

    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(MainWindowDirectoriesTest, TheCommandsOpenTheirWindows) {
    struct Case {
        const char* label;
        // Looked up only when the case runs, so a missing menu item fails that case alone, under
        // its label.
        std::function<QObject*()> control;
        int window;
        const char* caption;
    };
    const Case cases[] = {
        {"button Клиенты", [&] { return form->SpeedButton11; }, 33, "Справочник клиентов"},
        {"button Расходы", [&] { return form->SpeedButton7; }, 35, "Расходы"},
        {"menu Клиенты", [&] { return MenuItem(form->MenuReferences, "Клиенты"); }, 33,
         "Справочник клиентов"},
        {"menu Поставщики", [&] { return MenuItem(form->MenuReferences, "Поставщики"); }, 72,
         "Справочник поставщиков"},
        {"menu Продавцы", [&] { return MenuItem(form->MenuReferences, "Продавцы"); }, 73,
         "Справочник продавцов"},
        {"menu Расходы", [&] { return MenuItem(form->MenuDocuments, "Расходы"); }, 35, "Расходы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QObject* control = c.control();
        ASSERT_NE(control, nullptr);
        // The callback runs for each window shown modally; driver.count() below tells how many
        // there were.
        ModalDriver driver([&](QWidget* shown) {
            EXPECT_EQ(shown, Forms::Get(c.window));
            EXPECT_EQ(shown->windowTitle(), c.caption);
        });
        // Tool buttons are clicked and menu items triggered; qobject_cast tells the two kinds
        // apart.
        if (auto* button = qobject_cast<QToolButton*>(control)) {
            EXPECT_TRUE(button->isEnabled());
            button->click();
        } else {
            auto* action = qobject_cast<QAction*>(control);
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        }
        EXPECT_EQ(driver.count(), 1u);
    }
}

} // namespace
