/*
 * Waits in two phases. First comes an hourglass with painting but no input for up to patienceMs.
 * Then a modal window is polled every PollMs until the work ends or the clerk cancels, and after a
 * cancel, cancel is repeated until done reports the end.
 */
#include "cancellable_wait.h"

#include "busy_cursor.h"
#include "modal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int PollMs = 15;

// Until `done` or `limitMs` (negative: no limit), painting but taking no input.
bool WaitPainting(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (limitMs >= 0 && clock.elapsed() >= limitMs)
            return false;
        // Each turn processes events for up to PollMs and then sleeps PollMs, so done is checked
        // roughly every 15 to 30 ms.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, PollMs);
        QThread::msleep(PollMs);
    }
    return true;
}

} // namespace

bool WaitCancellable(QWidget* parent, const QString& title, const QString& text,
                     const std::function<bool()>& done, const std::function<void()>& cancel,
                     int patienceMs) {
    {
        BusyCursor busy;
        if (WaitPainting(done, patienceMs))
            return true;
    }
    QDialog window(parent);
    window.setObjectName(QStringLiteral("CancellableWait"));
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(text, &window);
    layout->addWidget(label);
    auto* button = new QPushButton(QStringLiteral("Отмена"), &window);
    button->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    QObject::connect(button, &QPushButton::clicked, &window, &QDialog::reject);
    QTimer poll(&window);
    poll.setInterval(PollMs);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (done())
            window.done(QDialog::Accepted);
    });
    poll.start();
    ShowModal(&window);
    poll.stop();
    // This is checked again after the window closes. Work that ended just as the clerk pressed
    // Отмена counts as finished, and cancel is not called.
    if (done())
        return true;
    cancel();
    // There is no limit here: the wait ends only when done is true, with cancel called before each
    // further turn.
    WaitPainting(
        [&] {
            if (done())
                return true;
            cancel();
            return false;
        },
        -1);
    return false;
}
