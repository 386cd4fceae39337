#pragma once

// Shared by the core/db sources only: the engine's entry points and the translation of its
// status vector into DbError.

#include "db_error.h"

#include <firebird/Interface.h>

namespace fbi {

Firebird::IMaster* master();
Firebird::IUtil* util();

// The database's own message text of a failed call.
DbError toDbError(Firebird::IStatus* status);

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

} // namespace fbi
