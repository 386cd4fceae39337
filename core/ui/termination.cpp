/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call in the Qt event loop through a self-pipe. The
 * signal handler writes one byte, a QSocketNotifier on the read end wakes the loop, and its slot
 * drains the pipe and runs the stored callback. The pipe is made once and reused by later
 * installs. The notifier and the signal actions are set up by install and taken down by remove.
 */
#include "termination.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
std::function<void()> g_onTerminate;
QSocketNotifier* g_notifier = nullptr;
// What handled each signal before: removing the handler puts it back.
struct sigaction g_previous[std::size(Signals)];
bool g_installed = false;

// Only what is safe inside a signal handler: one write to a non-blocking pipe.
void OnSignal(int) {
    const char byte = 1;
    // When the pipe is full the write fails without blocking, and the bytes already waiting still
    // wake the notifier.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void InstallTerminationHandler(std::function<void()> onTerminate) {
    g_onTerminate = std::move(onTerminate);
    if (g_pipe[0] < 0) {
        // If the pipe cannot be made, no signal actions are changed and the signals keep their old
        // handling.
        if (::pipe(g_pipe) != 0)
            return;
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    if (!g_notifier) {
        g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(g_notifier, &QSocketNotifier::activated, [] {
            char buffer[16];
            // The non-blocking pipe is read until empty, so several signals arriving together run
            // the callback once.
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            if (g_onTerminate)
                g_onTerminate();
        });
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets a system call cut by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &action, g_installed ? nullptr : &g_previous[i]);
    g_installed = true;
}

void RemoveTerminationHandler() {
    if (g_installed) {
        for (size_t i = 0; i < std::size(Signals); ++i)
            ::sigaction(Signals[i], &g_previous[i], nullptr);
        g_installed = false;
    }
    g_onTerminate = nullptr;
    // Deleting the notifier also ends its connection; the next install makes a new one on the same
    // pipe.
    delete g_notifier;
    g_notifier = nullptr;
}

#else

void InstallTerminationHandler(std::function<void()>) {}
void RemoveTerminationHandler() {}

#endif
