#include "core/ui/termination.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

#ifdef Q_OS_UNIX

// Each signal of a session's end reaches the callback through the event loop, and the process
// goes on running until the callback has done its work.
TEST(TerminationHandler, SessionEndSignalsRunTheCallbackInTheEventLoop) {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(s);
        int calls = 0;
        InstallTerminationHandler([&] { ++calls; });
        ASSERT_EQ(::raise(s), 0);
        EXPECT_EQ(calls, 0) << "the callback ran inside the signal handler";
        const QDeadlineTimer deadline(10000);
        while (calls == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(calls, 1);
        RemoveTerminationHandler();
    }
}

#endif

} // namespace
