#pragma once

// Shared by the core/db sources only: the engine's entry points and the translation of its
// status vector into DbError.

#include "db_error.h"

#include <firebird/Interface.h>

class Database;

namespace fbi {

Firebird::IMaster* master();
Firebird::IUtil* util();

// The codes, arguments and text of a failed call's status vector.
EngineStatus readStatus(Firebird::IStatus* status);
DbError toDbError(Firebird::IStatus* status);

// A transaction, cursor or statement of an attachment that was lost since it was made.
DbError goneError();

// "localhost:x" or "127.0.0.1:x" with no port: a local server, or the embedded engine on x when
// none answers. Returns x, or nothing for any other string.
QString localServerPath(const QString& connectionString);
// No server listens: the only failure that lets the embedded engine stand in. A server that
// answers and refuses (a missing file, a wrong password) is an answer.
bool noServerAnswers(const DbError& e);

// Runs f(&status) with a throwing status wrapper and turns an engine failure into DbError.
template <class F> auto call(F&& f) {
    Firebird::ThrowStatusWrapper status(master()->getStatus());
    struct Dispose {
        Firebird::ThrowStatusWrapper& s;
        ~Dispose() { s.dispose(); }
    } dispose{status};
    try {
        return f(&status);
    } catch (const Firebird::FbException& e) {
        throw toDbError(e.getStatus());
    }
}

// Holds a reference-counted engine object and releases it, without asking the engine for
// anything more, when it goes out of scope.
template <class T> struct Releaser {
    T* p = nullptr;
    ~Releaser() {
        if (p)
            p->release();
    }
};

} // namespace fbi
