#pragma once

#include <QString>
#include <stdexcept>

// A failure that carries a message for the user: windows show message() as the body of a box
// titled after the failed action. what() holds the same text in UTF-8 for logs and tests.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
