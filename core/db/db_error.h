#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database (or by this layer on its behalf). message() is the
// database's own text, which windows show as the body of a box titled after the failed action.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, long code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    const QString& message() const { return message_; }
    // First ISC error code of the status vector (0 when not from the engine), e.g. 335544345
    // for a lock conflict.
    long code() const { return code_; }
    // Another workstation holds the row: a write met its lock, or a waiting one timed out.
    // The engine reports these as "deadlock" (with "update conflicts with concurrent update"
    // or "lock time-out on wait transaction" below it) or as a lock or update conflict.
    bool isLockConflict() const {
        return code_ == 335544336     // isc_deadlock
               || code_ == 335544345  // isc_lock_conflict
               || code_ == 335544451  // isc_update_conflict
               || code_ == 335544510; // isc_lock_timeout
    }

private:
    QString message_;
    long code_;
};
