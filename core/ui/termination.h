#pragma once

#include <functional>

// The desktop session ending (logout, shutdown, `kill`) reaches the program as a signal. The
// embedded database engine takes SIGTERM and SIGINT for itself and would leave the program
// running with its connections cut; these handlers replace it, so the program can save what it
// holds and end. The callback runs in the event loop, never inside the signal handler.
//
// Install after the database engine is loaded (the first connection), since loading it sets its
// own handlers. Installing again replaces the callback. No-op where the platform has no signals.
void InstallTerminationHandler(std::function<void()> onTerminate);
// Drops the callback and puts back the handling the signals had before the first install; the
// owner of the callback calls it before the callback's objects go.
void RemoveTerminationHandler();
