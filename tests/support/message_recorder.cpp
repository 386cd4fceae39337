/*
 * Turns the program's message boxes and questions into test checks. A MessageRecorder installs
 * itself as the message handler when built and restores the earlier one when destroyed. Its show
 * and ask build a RecordedMessage, let take consume the front expectation if it matches, and then
 * append the message to the log whether it matched or not. Expectations are consumed strictly in
 * the order they were added, so a message that fits a later expectation but not the front one
 * counts as unexpected. MessageTrap is the handler the test program installs at start, and it
 * fails any test that shows a box with no recorder in place.
 */
#include "message_recorder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

std::string Quote(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

// Formats a shown message for failure output. The default button is added only for questions,
// since the other kinds keep defaultYes false.
std::string Describe(const RecordedMessage& message) {
    std::string result = std::string(MessageIconName(message.icon)) + " " + Quote(message.title) +
                         ": " + Quote(message.text);
    if (message.icon == MessageIcon::Question)
        result += message.defaultYes ? " (default Да)" : " (default Нет)";
    return result;
}

class MessageTrap final : public MessageHandler {
public:
    void show(MessageIcon icon, const QString& title, const QString& text) override {
        ADD_FAILURE() << "message box with no MessageRecorder installed: "
                      << Describe({icon, title, text});
    }
    bool ask(const QString& title, const QString& text, bool defaultYes) override {
        ADD_FAILURE() << "question with no MessageRecorder installed: "
                      << Describe({MessageIcon::Question, title, text, defaultYes});
        // Returning false answers the question "Нет", so the code under test goes on along its
        // negative branch instead of waiting.
        return false;
    }
};

} // namespace

std::ostream& operator<<(std::ostream& out, MessageIcon icon) {
    return out << MessageIconName(icon);
}

// GoogleTest calls this overload when it prints RecordedMessage values, for example in EXPECT_EQ
// on messages(). Unlike Describe, it also adds the reply the recorder gave.
void PrintTo(const RecordedMessage& message, std::ostream* out) {
    *out << Describe(message);
    if (message.icon == MessageIcon::Question)
        *out << (message.answer ? " answered Да" : " answered Нет");
}

// previous_ is read before SetMessageHandler(this) so the destructor can put it back. Nested
// recorders each restore the handler they replaced, provided they are destroyed in reverse order.
MessageRecorder::MessageRecorder(Mode mode) : mode_(mode), previous_(InstalledMessageHandler()) {
    SetMessageHandler(this);
}

// verify runs here so that expectations still waiting fail the test even when the test never calls
// verify itself.
MessageRecorder::~MessageRecorder() {
    SetMessageHandler(previous_);
    verify();
}

MessageRecorder& MessageRecorder::expect(MessageIcon icon, const QString& title,
                                         std::optional<QString> text) {
    expected_.push_back({icon, title, std::move(text)});
    return *this;
}

MessageRecorder& MessageRecorder::expectError(const QString& title, std::optional<QString> text) {
    return expect(MessageIcon::Error, title, std::move(text));
}

MessageRecorder& MessageRecorder::expectWarning(const QString& title, std::optional<QString> text) {
    return expect(MessageIcon::Warning, title, std::move(text));
}

MessageRecorder& MessageRecorder::expectInfo(const QString& title, std::optional<QString> text) {
    return expect(MessageIcon::Information, title, std::move(text));
}

MessageRecorder& MessageRecorder::answer(const QString& title, const QString& text, bool yes,
                                         Default expectedDefault) {
    expected_.push_back({MessageIcon::Question, title, text, yes, expectedDefault});
    return *this;
}

// Clearing afterwards keeps the destructor's own call to verify from reporting the same
// expectations a second time.
void MessageRecorder::verify() {
    for (const Expected& expected : expected_)
        ADD_FAILURE() << "expected message never shown: " << describe(expected);
    expected_.clear();
}

QStringList MessageRecorder::texts() const {
    QStringList result;
    for (const RecordedMessage& message : messages_)
        result << message.text;
    return result;
}

std::string MessageRecorder::describe(const Expected& expected) {
    std::string result = std::string(MessageIconName(expected.icon)) + " " + Quote(expected.title) +
                         ": " + (expected.text ? Quote(*expected.text) : std::string("(any text)"));
    if (expected.icon == MessageIcon::Question) {
        if (expected.expectedDefault == Default::Yes)
            result += " (default Да)";
        else if (expected.expectedDefault == Default::No)
            result += " (default Нет)";
        result += expected.answer ? ", to answer Да" : ", to answer Нет";
    }
    return result;
}

// Only the front expectation is compared. Suppose Error "A" and then Warning "B" are expected and
// Warning "B" is shown first: it does not match, and "A" stays at the front. Default::Any skips
// the default-button check, while Yes and No are compared with message.defaultYes.
bool MessageRecorder::take(const RecordedMessage& message, bool& answer) {
    if (!expected_.empty()) {
        const Expected& next = expected_.front();
        const bool matches = next.icon == message.icon && next.title == message.title &&
                             (!next.text || *next.text == message.text) &&
                             (next.expectedDefault == Default::Any ||
                              (next.expectedDefault == Default::Yes) == message.defaultYes);
        if (matches) {
            answer = next.answer;
            expected_.pop_front();
            return true;
        }
    }
    // In lenient mode a mismatch is silent; the caller still logs the message.
    if (mode_ == Mode::Strict) {
        ADD_FAILURE() << "unexpected message: " << Describe(message) << "\n  expected next: "
                      << (expected_.empty() ? std::string("nothing") : describe(expected_.front()));
    }
    return false;
}

void MessageRecorder::show(MessageIcon icon, const QString& title, const QString& text) {
    RecordedMessage message{icon, title, text};
    // A box without a question has no reply, so the answer from take is dropped.
    bool unused = false;
    take(message, unused);
    messages_.push_back(std::move(message));
}

bool MessageRecorder::ask(const QString& title, const QString& text, bool defaultYes) {
    RecordedMessage message{MessageIcon::Question, title, text, defaultYes};
    bool answer = false;
    // An unmatched question is answered false in strict mode. In lenient mode it gets its
    // preselected button, so defaultYes true gives true.
    if (!take(message, answer))
        answer = mode_ == Mode::Lenient && defaultYes;
    message.answer = answer;
    messages_.push_back(message);
    return answer;
}

void InstallMessageTrap() {
    // The trap is static, so the handler pointer stays valid for the whole test program.
    static MessageTrap trap;
    SetMessageHandler(&trap);
}
