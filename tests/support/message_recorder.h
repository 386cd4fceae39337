#pragma once

#include "core/ui/messages.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& out, MessageIcon icon);

// One message box as the program showed it. For a question, `defaultYes` is the preselected button
// and `answer` what the recorder replied; both stay false for the other kinds.
struct RecordedMessage {
    MessageIcon icon = MessageIcon::Information;
    QString title;
    QString text;
    bool defaultYes = false;
    bool answer = false;

    friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

void PrintTo(const RecordedMessage& message, std::ostream* out);

// Takes the place of the message boxes for its scope and puts the previous handler back after.
//
// A test states beforehand, in order, the messages it expects and how each question is answered:
//
//     MessageRecorder rec;
//     rec.answer("Выход", "Завершить работу с программой?", false, Default::No);
//     rec.expectError("Ошибка продажи");   // any text: the database's own message
//
// Every message must be the next expected one. In strict mode (the default) a message that is not
// fails the test with its title and text, and a question nobody expected is answered "Нет"; in
// lenient mode it is only recorded, and a question gets its default button. Expectations still
// waiting at the end of the scope, or at verify(), fail the test in both modes.
class MessageRecorder : public MessageHandler {
public:
    enum class Mode { Strict, Lenient };
    // The preselected button a question must have.
    enum class Default { Any, Yes, No };

    explicit MessageRecorder(Mode mode = Mode::Strict);
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // A box with an "OK" button; without `text` any text matches.
    MessageRecorder& expect(MessageIcon icon, const QString& title,
                            std::optional<QString> text = std::nullopt);
    MessageRecorder& expectError(const QString& title, std::optional<QString> text = std::nullopt);
    MessageRecorder& expectWarning(const QString& title,
                                   std::optional<QString> text = std::nullopt);
    MessageRecorder& expectInfo(const QString& title, std::optional<QString> text = std::nullopt);
    // A question and the reply to give: true for "Да".
    MessageRecorder& answer(const QString& title, const QString& text, bool yes,
                            Default expectedDefault = Default::Any);

    // Fails the test for each expectation still waiting, and forgets them.
    void verify();
    // Expectations not met yet.
    std::size_t pending() const { return expected_.size(); }

    // Everything shown so far, expected or not, in order.
    const std::vector<RecordedMessage>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

    void show(MessageIcon icon, const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text, bool defaultYes) override;

private:
    struct Expected {
        MessageIcon icon;
        QString title;
        std::optional<QString> text;
        bool answer = false;
        Default expectedDefault = Default::Any;
    };

    // Takes the front expectation if the message matches it, giving its answer; reports a
    // mismatch in strict mode.
    bool take(const RecordedMessage& message, bool& answer);
    static std::string describe(const Expected& expected);

    Mode mode_;
    MessageHandler* previous_;
    std::deque<Expected> expected_;
    std::vector<RecordedMessage> messages_;
};

// For the test program's start: a message box shown while no recorder is installed fails the test
// (and a question is answered "Нет") instead of waiting for a click that never comes.
void InstallMessageTrap();
