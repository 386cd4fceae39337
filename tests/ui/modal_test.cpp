/*
 * Tests ShowModal, which shows a QDialog through its own loop or a plain widget form as a modal
 * window until SetModalResult, a close, a hide or a deletion ends it, together with the handler
 * seam around it. RealModal clears any installed handler so the real showing runs, and each of its
 * tests ends the form from a zero-delay timer that fires inside the loop. ModalDriver, while
 * alive, takes every form passed to ShowModal and gives it to a callback after its show logic has
 * run. It records each form and its result, and closes any form left open with Rejected. ModalTrap
 * fails any showing made when no driver is installed.
 */
#include "failure_capture.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window form, not a dialog, that counts how often its show logic ran.
class CountingForm : public QWidget {
public:
    int shows = 0;

protected:
    void showEvent(QShowEvent* event) override {
        // Counts show events, so tests can tell whether, and how often, the show logic ran.
        ++shows;
        QWidget::showEvent(event);
    }
};

// Puts aside whatever handler the test program installed, for the tests of the real showing.
class RealModal : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = InstalledModalHandler();
        // An empty ModalHandler makes ShowModal show the form for real; TearDown restores the
        // saved handler.
        SetModalHandler({});
    }
    void TearDown() override { SetModalHandler(previous_); }

private:
    ModalHandler previous_;
};

TEST_F(RealModal, DialogRunsItsOwnLoopAndReturnsItsResult) {
    QDialog dialog;
    bool wasModal = false;
    // Queued before ShowModal, so it runs inside the dialog's loop while the dialog is the active
    // modal widget; done(3) ends that loop with 3.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog;
        dialog.done(3);
    });
    EXPECT_EQ(ShowModal(&dialog), 3);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RealModal, WidgetFormIsModalUntilItSetsItsResult) {
    CountingForm form;
    bool wasModal = false;
    QTimer::singleShot(0, &form, [&] {
        wasModal = QApplication::activeModalWidget() == &form && form.isVisible();
        SetModalResult(&form, 7);
    });
    EXPECT_EQ(ShowModal(&form), 7);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(form.shows, 1);
    EXPECT_FALSE(form.isVisible());
    // The showing changes the widget's modality, and ShowModal must restore the value it had
    // before, which is NonModal by default.
    EXPECT_EQ(form.windowModality(), Qt::NonModal) << "the modality is put back";
    // The result can still be read through ModalResult after the loop has ended.
    EXPECT_EQ(ModalResult(&form), 7);
}

TEST_F(RealModal, WidgetFormClosedByTheUserReturnsRejected) {
    CountingForm form;
    QTimer::singleShot(0, &form, [&] { form.close(); });
    // A close without SetModalResult gives QDialog::Rejected.
    EXPECT_EQ(ShowModal(&form), QDialog::Rejected);
}

TEST_F(RealModal, SecondShowingDoesNotReturnTheFirstResult) {
    CountingForm form;
    QTimer::singleShot(0, &form, [&] { SetModalResult(&form, QDialog::Accepted); });
    EXPECT_EQ(ShowModal(&form), QDialog::Accepted);
    // Each showing starts without a result: the second one, ended by hide, returns Rejected rather
    // than the Accepted left over from the first.
    QTimer::singleShot(0, &form, [&] { form.hide(); });
    EXPECT_EQ(ShowModal(&form), QDialog::Rejected);
    EXPECT_EQ(form.shows, 2);
}

TEST_F(RealModal, FormOpenedFromAModalFormComesBackToIt) {
    CountingForm outer;
    CountingForm inner;
    int innerResult = -1;
    QTimer::singleShot(0, &outer, [&] {
        // Queued from inside the outer loop, so it fires in the inner form's loop, where the inner
        // form is the active modal widget.
        QTimer::singleShot(0, &inner, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &inner);
            SetModalResult(&inner, 2);
        });
        innerResult = ShowModal(&inner);
        // Once the inner showing returns, the outer form is the modal one again.
        EXPECT_EQ(QApplication::activeModalWidget(), &outer);
        SetModalResult(&outer, 5);
    });
    EXPECT_EQ(ShowModal(&outer), 5);
    EXPECT_EQ(innerResult, 2);
}

TEST_F(RealModal, FormDestroyedWhileShownEndsTheLoop) {
    auto* form = new CountingForm;
    const QPointer<QWidget> guard(form);
    // deleteLater lets the loop reach the deletion and end; ShowModal then returns Rejected, and
    // the guard confirms the form is gone.
    QTimer::singleShot(0, [form] { form->deleteLater(); });
    EXPECT_EQ(ShowModal(form), QDialog::Rejected);
    EXPECT_TRUE(guard.isNull());
}

TEST(ModalDriver, GetsTheFormShownAndItsResultIsReturned) {
    CountingForm form;
    int showsSeen = -1;
    bool visibleSeen = false;
    ModalDriver driver([&](QWidget* shown) {
        EXPECT_EQ(shown, &form);
        showsSeen = form.shows;
        visibleSeen = form.isVisible();
        SetModalResult(shown, QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(&form), QDialog::Accepted);
    EXPECT_EQ(showsSeen, 1) << "the show logic ran before the driver got the form";
    EXPECT_TRUE(visibleSeen);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(driver.shown()[0], &form);
    EXPECT_EQ(driver.results(), std::vector<int>{QDialog::Accepted});
}

TEST(ModalDriver, DialogAcceptedThroughItsOwnSlot) {
    QDialog dialog;
    ModalDriver driver([](QWidget* form) { qobject_cast<QDialog*>(form)->accept(); });
    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalDriver, FormLeftOpenIsClosedWithRejected) {
    QDialog dialog;
    dialog.setResult(QDialog::Accepted); // from an earlier showing
    ModalDriver driver;
    // A driver with no callback leaves the form open, so it is closed with Rejected, which
    // replaces the earlier Accepted.
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalDriver, FormOpenedWhileDrivingComesToTheDriverToo) {
    CountingForm outer;
    CountingForm inner;
    int innerResult = -1;
    ModalDriver driver([&](QWidget* form) {
        if (form == &outer) {
            // A ShowModal made inside the callback reaches the same driver, so the inner result is
            // recorded first: results read 9, then 4.
            innerResult = ShowModal(&inner);
            SetModalResult(&outer, 4);
        } else {
            SetModalResult(form, 9);
        }
    });
    EXPECT_EQ(ShowModal(&outer), 4);
    EXPECT_EQ(innerResult, 9);
    ASSERT_EQ(driver.count(), 2u);
    EXPECT_EQ(driver.shown()[0], &outer);
    EXPECT_EQ(driver.shown()[1], &inner);
    EXPECT_EQ(driver.results(), (std::vector<int>{9, 4}));
}

TEST(ModalDriver, FormDestroyedByTheDriverGivesRejected) {
    auto* form = new CountingForm;
    ModalDriver driver([](QWidget* shown) { delete shown; });
    EXPECT_EQ(ShowModal(form), QDialog::Rejected);
    ASSERT_EQ(driver.count(), 1u);
    // A form deleted by the callback is recorded as a null pointer in shown.
    EXPECT_EQ(driver.shown()[0], nullptr);
}

TEST(ModalDriver, PutsThePreviousHandlerBack) {
    int outerCalls = 0;
    CountingForm form;
    {
        ModalDriver outer([&](QWidget*) { ++outerCalls; });
        {
            ModalDriver inner;
            // The inner driver takes this showing, so the outer callback does not run; after the
            // inner driver ends, the second showing reaches the outer one, giving one call in all.
            ShowModal(&form);
            EXPECT_EQ(inner.count(), 1u);
        }
        ShowModal(&form);
    }
    EXPECT_EQ(outerCalls, 1);
}

TEST(ModalTrap, FailsOnAFormShownWithoutDriver) {
    const ModalHandler previous = InstalledModalHandler();
    // The trap replaces the handler until SetModalHandler(previous) at the end; it fails the
    // showing, returns 0 and leaves the dialog hidden.
    InstallModalTrap();
    QDialog dialog;
    dialog.setWindowTitle("Продажа товара");
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ShowModal(&dialog),
                            "modal form with no ModalDriver installed: QDialog \"Продажа товара\"");
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dialog.isVisible());
    SetModalHandler(previous);
}

} // namespace
