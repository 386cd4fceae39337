/*
 * Tests the real boxes behind ShowError, ShowWarning, ShowInfo and AskYesNo, with any installed
 * message handler set aside so the calls reach Qt. Each test gives WithBox a call that opens a box
 * and blocks in its loop, plus a handler that inspects and closes the box. A 10 ms timer, started
 * before the call, polls for the active modal QMessageBox and runs the handler from inside that
 * loop. Parameterised suites cover the three kinds of notice and six ways of answering a yes/no
 * question with either default.
 */
#include "core/ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The real boxes, with whatever a test program installed put aside for the test.
class DesktopMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves whatever handler the test program installed and clears it, so the message
        // functions show real boxes; TearDown puts it back even when a test fails.
        previous_ = InstalledMessageHandler();
        SetMessageHandler(nullptr);
    }
    void TearDown() override { SetMessageHandler(previous_); }

    // Calls `show`, which opens a box and waits in its loop; `handle` gets the box once it is up
    // and must close it. A box still open after a few seconds is closed and the test fails.
    static void WithBox(const std::function<void()>& show,
                        const std::function<void(QMessageBox*)>& handle) {
        bool handled = false;
        QElapsedTimer clock;
        clock.start();
        // The timer must be running before show is called, because show does not return until the
        // box closes; the timer's ticks are delivered from inside the box's own event loop.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Once a box has been handled, later ticks do nothing, so no box is ever handed to
            // handle twice.
            if (handled)
                return;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                handled = true;
                // handle may delete the box; the QPointer becomes null in that case, so the
                // visibility check after handle never touches a freed box.
                const QPointer<QMessageBox> guard(box);
                handle(box);
                if (guard && guard->isVisible()) {
                    ADD_FAILURE() << "the box was left open";
                    guard->reject();
                }
            } else if (clock.elapsed() > 5000) {
                handled = true;
                ADD_FAILURE() << "no message box came up";
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            }
        });
        poll.start();
        show();
        // handled stays false only when show returned before any tick found a box and before the
        // 5000 ms limit passed.
        EXPECT_TRUE(handled);
    }

private:
    MessageHandler* previous_ = nullptr;
};

struct BoxCase {
    const char* name;
    // Points to one of the notice functions, so a single test body covers every kind.
    void (*show)(const QString&, const QString&);
    QMessageBox::Icon icon;
    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }
};

class DesktopMessageKinds : public DesktopMessages,
                            public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DesktopMessageKinds, ShowsIconTitleTextAndOneOkButton) {
    const BoxCase& kind = GetParam();
    WithBox([&] { kind.show("Внимание!", "Обнаружены нулевые остатки!"); },
            [&](QMessageBox* box) {
                EXPECT_EQ(box->icon(), kind.icon);
                EXPECT_EQ(box->windowTitle(), "Внимание!");
                EXPECT_EQ(box->text(), "Обнаружены нулевые остатки!");
                EXPECT_EQ(box->buttons().size(), 1);
                ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
                EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "OK");
                // defaultButton returns a QPushButton*, so it is cast to QAbstractButton* to
                // compare with what button returns.
                EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                          box->button(QMessageBox::Ok));
                box->button(QMessageBox::Ok)->click();
            });
}

INSTANTIATE_TEST_SUITE_P(Seam, DesktopMessageKinds,
                         ::testing::Values(BoxCase{"Error", ShowError, QMessageBox::Critical},
                                           BoxCase{"Warning", ShowWarning, QMessageBox::Warning},
                                           BoxCase{"Information", ShowInfo,
                                                   QMessageBox::Information}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the user ends a question, and what AskYesNo must return.
enum class Reply { ClickYes, ClickNo, PressEnter, PressEsc };

struct QuestionCase {
    const char* name;
    bool defaultYes;
    Reply reply;
    bool expected;
    friend void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }
};

class DesktopQuestions : public DesktopMessages,
                         public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DesktopQuestions, YesNoWithTheGivenDefault) {
    const QuestionCase& c = GetParam();
    // Starts as the opposite of the expected answer, so a call that never assigns result fails the
    // final check.
    bool result = !c.expected;
    WithBox([&] { result = AskYesNo("Выход", "Завершить работу с программой?", c.defaultYes); },
            [&](QMessageBox* box) {
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                EXPECT_EQ(box->windowTitle(), "Выход");
                EXPECT_EQ(box->text(), "Завершить работу с программой?");
                ASSERT_EQ(box->buttons().size(), 2);
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                QAbstractButton* no = box->button(QMessageBox::No);
                ASSERT_NE(yes, nullptr);
                ASSERT_NE(no, nullptr);
                EXPECT_EQ(yes->text(), "Да");
                EXPECT_EQ(no->text(), "Нет");
                EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                          c.defaultYes ? yes : no);
                switch (c.reply) {
                case Reply::ClickYes:
                    yes->click();
                    break;
                case Reply::ClickNo:
                    no->click();
                    break;
                case Reply::PressEnter:
                    // Return triggers the default button, so the outcome follows defaultYes: with
                    // defaultYes false, Enter must give false.
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
                case Reply::PressEsc:
                    // Escape is expected to give false even when Yes is the default, as the
                    // DefaultYesEsc case requires.
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                }
            });
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Seam, DesktopQuestions,
    ::testing::Values(QuestionCase{"DefaultNoClickYes", false, Reply::ClickYes, true},
                      QuestionCase{"DefaultNoClickNo", false, Reply::ClickNo, false},
                      QuestionCase{"DefaultNoEnter", false, Reply::PressEnter, false},
                      QuestionCase{"DefaultYesEnter", true, Reply::PressEnter, true},
                      QuestionCase{"DefaultYesClickNo", true, Reply::ClickNo, false},
                      QuestionCase{"DefaultYesEsc", true, Reply::PressEsc, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopMessages, BoxBelongsToTheActiveWindow) {
    QWidget window;
    window.setWindowTitle("Торговля и услуги");
    window.show();
    window.activateWindow();
    // The window must really be active before the box opens, since the box is expected to take the
    // active window as its parent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WithBox([] { ShowInfo("Информация", "Готово"); },
            [&](QMessageBox* box) {
                EXPECT_EQ(box->parentWidget(), &window);
                box->button(QMessageBox::Ok)->click();
            });
}

} // namespace
