/*
 * Tests MessageRecorder, a test double that installs itself as the message handler for its
 * lifetime and records every ShowError, ShowWarning, ShowInfo and AskYesNo call. Expectations set
 * with expect, expectError and the like, or with answer for questions, form a script that is
 * matched in order. A message off the script is reported as unexpected, and entries still pending
 * when verify runs or the recorder is destroyed are reported as never shown. CaptureFailures or
 * EXPECT_NONFATAL_FAILURE catch the double's own reports, so they are checked by their text rather
 * than failing these tests. Lenient mode and the message trap are covered last.
 */
#include "failure_capture.h"
#include "support/message_recorder.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Default = MessageRecorder::Default;

namespace {

struct KindCase {
    const char* name;
    void (*show)(const QString&, const QString&);
    MessageIcon icon;
    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }
};

class MessageKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MessageKinds, RecordsIconTitleAndText) {
    const KindCase& kind = GetParam();
    MessageRecorder rec;
    rec.expect(kind.icon, "Заголовок", QString("Текст сообщения"));
    kind.show("Заголовок", "Текст сообщения");
    ASSERT_EQ(rec.messages().size(), 1u);
    // A notice is recorded with its icon, title and text, with the answer fields left at their
    // defaults.
    EXPECT_EQ(rec.messages()[0], (RecordedMessage{kind.icon, "Заголовок", "Текст сообщения"}));
    EXPECT_EQ(rec.pending(), 0u);
}

TEST_P(MessageKinds, ExpectationOfAnotherIconFails) {
    const KindCase& kind = GetParam();
    // Picks an icon different from the kind under test: Warning for the error case, Error for the
    // other two.
    const MessageIcon other =
        kind.icon == MessageIcon::Error ? MessageIcon::Warning : MessageIcon::Error;
    const auto failures = CaptureFailures([&] {
        MessageRecorder rec;
        rec.expect(other, "Внимание!", QString("Обнаружены нулевые остатки!"));
        kind.show("Внимание!", "Обнаружены нулевые остатки!");
    });
    ASSERT_EQ(failures.size(), 2u); // the message itself, then the expectation left waiting
    // The report names the kind as the recorder prints it, which is why the case names must read
    // Error, Warning and Information.
    EXPECT_THAT(failures[0], HasSubstr(std::string("unexpected message: ") + kind.name));
    EXPECT_THAT(failures[1], HasSubstr("expected message never shown"));
}

INSTANTIATE_TEST_SUITE_P(Seam, MessageKinds,
                         ::testing::Values(KindCase{"Error", ShowError, MessageIcon::Error},
                                           KindCase{"Warning", ShowWarning, MessageIcon::Warning},
                                           KindCase{"Information", ShowInfo,
                                                    MessageIcon::Information}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageRecorder, FailsOnAMessageNobodyExpected) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            ShowError("Ошибка", "Неправильный пароль!");
        },
        "unexpected message: Error \"Ошибка\": \"Неправильный пароль!\"");
}

TEST(MessageRecorder, FailsOnAQuestionNobodyExpectedAndAnswersNo) {
    // Starts true, so the check below shows that an unmatched question is answered No.
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            answer = AskYesNo("Выход", "Завершить работу с программой?", true);
        },
        "unexpected message: Question \"Выход\": \"Завершить работу с программой?\"");
    EXPECT_FALSE(answer);
}

TEST(MessageRecorder, AnswersQuestionsFromTheScriptInOrder) {
    MessageRecorder rec;
    rec.answer("Удаление", "Удалить запись?", true);
    rec.answer("Удаление", "Удалить запись?", false);
    // Default::No makes the default button part of the match; the first two entries give no
    // default.
    rec.answer("Выход", "Завершить работу с программой?", true, Default::No);
    EXPECT_TRUE(AskYesNo("Удаление", "Удалить запись?"));
    EXPECT_FALSE(AskYesNo("Удаление", "Удалить запись?"));
    // Passes false as the default to match the Default::No of the third entry.
    EXPECT_TRUE(AskYesNo("Выход", "Завершить работу с программой?", false));
    EXPECT_EQ(rec.pending(), 0u);
    ASSERT_EQ(rec.messages().size(), 3u);
    EXPECT_TRUE(rec.messages()[0].answer);
    EXPECT_FALSE(rec.messages()[1].answer);
    // The fourth field matches the default that was passed (false) and the fifth matches the
    // scripted answer (true).
    EXPECT_EQ(rec.messages()[2], (RecordedMessage{MessageIcon::Question, "Выход",
                                                  "Завершить работу с программой?", false, true}));
}

TEST(MessageRecorder, ReportsExpectationsNeverMet) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            rec.answer("Выход", "Завершить работу с программой?", false);
        },
        "expected message never shown: Question \"Выход\": \"Завершить работу с программой?\"");
}

TEST(MessageRecorder, VerifyReportsOnceAndForgets) {
    const auto failures = CaptureFailures([] {
        MessageRecorder rec;
        rec.expectInfo("Информация", QString("Сохранено"));
        // verify reports the pending entry now and clears it, so the destructor has nothing left
        // to report: one failure, not two.
        rec.verify();
        EXPECT_EQ(rec.pending(), 0u);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Information \"Информация\": \"Сохранено\""));
}

TEST(MessageRecorder, ChecksTheOrder) {
    const auto failures = CaptureFailures([] {
        MessageRecorder rec;
        rec.expectWarning("Внимание!", QString("Обнаружены задолженности клиентов!"));
        rec.expectWarning("Внимание!", QString("Обнаружены нарушенные лимиты!"));
        // Shown in reverse order: the first show fails against the head of the script without
        // consuming it. The second show then matches that head, so only the second scripted
        // warning is left to be reported as never shown.
        ShowWarning("Внимание!", "Обнаружены нарушенные лимиты!");
        ShowWarning("Внимание!", "Обнаружены задолженности клиентов!");
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("unexpected message: Warning \"Внимание!\": \"Обнаружены "
                                       "нарушенные лимиты!\""));
    EXPECT_THAT(failures[0], HasSubstr("expected next: Warning \"Внимание!\": \"Обнаружены "
                                       "задолженности клиентов!\""));
    EXPECT_THAT(failures[1], HasSubstr("never shown: Warning \"Внимание!\": \"Обнаружены "
                                       "нарушенные лимиты!\""));
}

TEST(MessageRecorder, ChecksTheDefaultButtonWhenAsked) {
    bool answer = true;
    const auto failures = CaptureFailures([&] {
        MessageRecorder rec;
        rec.answer("Выход", "Завершить работу с программой?", true, Default::No);
        // The default passed (Yes) differs from the scripted Default::No, so the question counts
        // as unexpected and the scripted entry stays pending until the end.
        answer = AskYesNo("Выход", "Завершить работу с программой?", true);
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("(default Да)"));
    EXPECT_THAT(failures[1], HasSubstr("(default Нет), to answer Да"));
    EXPECT_FALSE(answer) << "a question that did not match is answered Нет";
}

TEST(MessageRecorder, TitleWithoutTextMatchesAnyText) {
    MessageRecorder rec;
    // Only a title is given, so any text matches; texts returns the text that was actually shown.
    rec.expectError("Ошибка продажи");
    ShowError("Ошибка продажи", "lock conflict on no wait transaction");
    ASSERT_EQ(rec.texts(), QStringList{"lock conflict on no wait transaction"});
}

TEST(MessageRecorder, TitleMustStillMatchWhenTextIsFree) {
    const auto failures = CaptureFailures([] {
        MessageRecorder rec;
        rec.expectError("Ошибка продажи");
        // The title differs, so leaving the text free does not help: both the unexpected message
        // and the pending entry are reported.
        ShowError("Ошибка добавления", "x");
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("unexpected message: Error \"Ошибка добавления\""));
    EXPECT_THAT(failures[1], HasSubstr("never shown: Error \"Ошибка продажи\": (any text)"));
}

TEST(MessageRecorder, LenientModeRecordsAndAnswersWithTheDefault) {
    const auto failures = CaptureFailures([] {
        // Lenient mode records unscripted messages without failing and answers unscripted
        // questions with the default: true for the first question, and false for the second, which
        // passes no default.
        MessageRecorder rec(MessageRecorder::Mode::Lenient);
        ShowInfo("Информация", "Готово");
        EXPECT_TRUE(AskYesNo("Сетевое соединение", "Включить?", true));
        EXPECT_FALSE(AskYesNo("Выход", "Завершить работу с программой?"));
        EXPECT_EQ(rec.messages().size(), 3u);
    });
    EXPECT_TRUE(failures.empty());
}

TEST(MessageRecorder, LenientModeStillMatchesItsScript) {
    const auto failures = CaptureFailures([] {
        MessageRecorder rec(MessageRecorder::Mode::Lenient);
        rec.answer("Выход", "Завершить работу с программой?", true);
        ShowInfo("Информация", "Готово");
        // The scripted answer is still used even though an unscripted notice came first; the
        // notice does not consume the script.
        EXPECT_TRUE(AskYesNo("Выход", "Завершить работу с программой?"));
        EXPECT_EQ(rec.pending(), 0u);
    });
    EXPECT_TRUE(failures.empty());
    // Leniency covers only messages off the script: an entry still pending at destruction fails as
    // it does in strict mode.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec(MessageRecorder::Mode::Lenient);
            rec.expectInfo("Информация");
        },
        "expected message never shown");
}

TEST(MessageRecorder, PutsThePreviousHandlerBack) {
    MessageHandler* before = InstalledMessageHandler();
    {
        MessageRecorder outer;
        outer.expectInfo("Внешний", QString("1"));
        {
            MessageRecorder inner;
            // Construction installs the recorder and destruction restores the handler it replaced,
            // so nested recorders unwind like a stack.
            EXPECT_EQ(InstalledMessageHandler(), &inner);
            inner.expectInfo("Внутренний", QString("2"));
            ShowInfo("Внутренний", "2");
        }
        EXPECT_EQ(InstalledMessageHandler(), &outer);
        ShowInfo("Внешний", "1");
        EXPECT_EQ(outer.messages().size(), 1u);
    }
    EXPECT_EQ(InstalledMessageHandler(), before);
}

TEST(MessageTrap, FailsOnAnyMessageWithoutRecorder) {
    MessageHandler* before = InstalledMessageHandler();
    // The trap fails on any message and answers questions No; it stays installed until
    // SetMessageHandler(before) at the end.
    InstallMessageTrap();
    EXPECT_NONFATAL_FAILURE(ShowWarning("Внимание!", "Обнаружены нулевые остатки!"),
                            "message box with no MessageRecorder installed: Warning");
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = AskYesNo("Выход", "Завершить работу с программой?", true),
                            "question with no MessageRecorder installed");
    EXPECT_FALSE(answer);
    {
        MessageRecorder rec;
        // A recorder installed over the trap takes the messages in its place, so this notice does
        // not fail.
        rec.expectInfo("Информация", QString("Сохранено"));
        ShowInfo("Информация", "Сохранено");
    }
    EXPECT_NE(InstalledMessageHandler(), nullptr) << "the recorder gives the trap back";
    SetMessageHandler(before);
}

} // namespace
