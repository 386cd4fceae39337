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
    // Another workstation holds the row (a write met a lock, or a waiting one timed out).
    bool isLockConflict() const { return code_ == LockConflictCode; }
    static constexpr long LockConflictCode = 335544345; // isc_lock_conflict

private:
    QString message_;
    long code_;
};
