/*
 * Checks that InstallNumericInput makes a QLineEdit or editable QComboBox take only ASCII digits
 * and one comma, with a typed "." turned into that comma. Tests feed the field with synthetic key
 * events, clipboard pastes and input-method commits, then compare the resulting text. The
 * parameterized suites read tables of input and expected text, and each case builds a fresh field
 * with the rule installed. The fixed tests cover editing keys, Enter, selections, read-only
 * fields, text set by the program, and a field without the rule as a control.
 */
#include "core/ui/numeric_input.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Types `text` key by key, as a keyboard would, including letters that QTest::keyClicks cannot
// produce: the key code of a printable character is its upper-case code point.
void Type(QWidget* widget, const QString& text) {
    // Each character goes out as one click whose text is the character itself and whose key is its
    // upper-case code. For 'a' that is 0x41, Qt::Key_A. For '.' it stays 0x2E, Qt::Key_Period.
    // Cyrillic letters keep their own text even though no named key matches them.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// One row of the typing table: a name used for the test name and failure output, the UTF-8 keys
// typed one by one, and the text the field must end with.
struct TypingCase {
    const char* name;
    const char* keys;
    const char* expected;
    // Lets gtest print only the case name on failure instead of dumping the struct's bytes.
    friend void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }
};

// Trace of "1,2.3": '1', ',' and '2' are taken; '.' is dropped because a comma is already present;
// '3' is taken, giving "1,23". A leading "." becomes ",", and every non-digit other than the first
// separator disappears.
const TypingCase TypingCases[] = {
    {"Digits", "0123456789", "0123456789"},
    {"PointBecomesComma", "12.5", "12,5"},
    {"CommaStays", "12,5", "12,5"},
    {"SecondCommaDropped", "1,2,3", "1,23"},
    {"SecondPointDropped", "1.2.3", "1,23"},
    {"PointAfterCommaDropped", "1,2.3", "1,23"},
    {"LeadingSeparator", ".5", ",5"},
    {"LettersDropped", "abc12x", "12"},
    {"CyrillicDropped", "цена 4,35 лей", "4,35"},
    {"MinusAndPlusDropped", "-5+1", "51"},
    {"SpacesDropped", " 7 0 ", "70"},
    {"OtherSeparatorsDropped", "1/2\\3;4", "1234"},
    {"OtherDigitsDropped",
     "\xd9\xa1\xd9\xa2"
     "3",
     "3"}, // Arabic-Indic one and two
};

class NumericTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(NumericTyping, LineEdit) {
    QLineEdit edit;
    // The rule goes on before any key arrives, so every typed character passes through it.
    InstallNumericInput(&edit);
    Type(&edit, QString::fromUtf8(GetParam().keys));
    EXPECT_EQ(edit.text(), QString::fromUtf8(GetParam().expected));
}

TEST_P(NumericTyping, EditableComboBox) {
    QComboBox combo;
    combo.setEditable(true);
    // Installed on the combo itself, not on its lineEdit(), and keys are sent to the combo. This
    // checks that the rule reaches the combo's inner editor.
    InstallNumericInput(&combo);
    combo.show();
    Type(&combo, QString::fromUtf8(GetParam().keys));
    // currentText() of an editable combo reads its line edit, which is where the typed text lands.
    EXPECT_EQ(combo.currentText(), QString::fromUtf8(GetParam().expected));
}

// The lambda turns each row's name into the test name, e.g.
// Seam/NumericTyping.LineEdit/PointBecomesComma, so the names must stay letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Seam, NumericTyping, ::testing::ValuesIn(TypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing over a selection: the comma under it may be typed again.
struct SelectionCase {
    const char* name;
    const char* text;
    // Ignored when selectionLength is 0; the cursor is then put at the end of the text.
    int selectionStart;
    int selectionLength;
    const char* typed;
    const char* expected;
    friend void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }
};

class NumericSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(NumericSelection, CommaUnderTheSelectionMayBeRetyped) {
    const SelectionCase& c = GetParam();
    QLineEdit edit;
    InstallNumericInput(&edit);
    edit.setText(QString::fromUtf8(c.text));
    if (c.selectionLength > 0)
        edit.setSelection(c.selectionStart, c.selectionLength);
    else
        edit.end(false);
    Type(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
}

// CommaSelected: typing "." over the selected comma of "1,5" replaces it, giving "1,5" again.
// CommaOutside: selecting "1" of "12,5" leaves a comma outside, so "," is refused and the text
// stays. DigitOverSelection: "7" replaces the selected "5".
INSTANTIATE_TEST_SUITE_P(Seam, NumericSelection,
                         ::testing::Values(SelectionCase{"NoSelection", "1,5", -1, 0, ".", "1,5"},
                                           SelectionCase{"CommaSelected", "1,5", 1, 1, ".", "1,5"},
                                           SelectionCase{"AllSelected", "12,5", 0, 4, "3,", "3,"},
                                           SelectionCase{"CommaOutside", "12,5", 0, 1, ",", "12,5"},
                                           SelectionCase{"DigitOverSelection", "12,5", 3, 1, "7",
                                                         "12,7"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumericInput, TypingOverASelectedCommaReplacesIt) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    edit.setText("1,5");
    edit.selectAll();
    // With all text selected, "." replaces the whole "1,5" by "," before "25" follows.
    QTest::keyClicks(&edit, ".25");
    EXPECT_EQ(edit.text(), ",25");
}

TEST(NumericInput, BackspaceDeletes) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    QTest::keyClicks(&edit, "12,5");
    // The two backspaces remove "5" and then ",", leaving "12" with no comma, so a later "." is
    // accepted.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    QTest::keyClicks(&edit, ".7");
    EXPECT_EQ(edit.text(), "12,7") << "the comma can be typed again once deleted";
}

TEST(NumericInput, EnterReachesTheField) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    // The spy counts returnPressed; both Return and keypad Enter must reach the field and add
    // nothing to its text.
    QSignalSpy returns(&edit, &QLineEdit::returnPressed);
    QTest::keyClicks(&edit, "3");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(returns.count(), 2);
    EXPECT_EQ(edit.text(), "3");
}

TEST(NumericInput, CursorKeysAndDeleteStillEdit) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    // Trace: "125", two Lefts put the cursor after "1", Delete removes "2" giving "15", "."
    // inserts "," at the cursor giving "1,5", then Home and "9" give "91,5".
    QTest::keyClicks(&edit, "125");
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, ".");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "91,5");
}

// Whatever way text enters the field, the rule holds: a text breaking it is refused whole, a text
// following it is taken (a "." as ",").
struct EntryCase {
    const char* name;
    // Puts a whole string into the field by one route: paste by key, paste() call, or input-method
    // commit.
    std::function<void(QLineEdit&, const QString&)> enter;
    friend void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }
};

class NumericEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NumericEntry, TakesOnlyWhatFollowsTheRule) {
    // Each entry starts from "5" with the cursor at the end. "7.25" follows the rule and is
    // appended as "57,25". The other three contain letters, a minus sign or a second comma, and
    // must leave "5" untouched rather than a filtered part.
    const struct {
        const char* text;
        const char* expected;
    } texts[] = {{"3 шт", "5"}, {"abc-7.2", "5"}, {"1,2,3", "5"}, {"7.25", "57,25"}};
    for (const auto& t : texts) {
        QLineEdit edit;
        InstallNumericInput(&edit);
        edit.setText("5");
        edit.end(false);
        GetParam().enter(edit, QString::fromUtf8(t.text));
        EXPECT_EQ(edit.text(), QString::fromUtf8(t.expected)) << t.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Seam, NumericEntry,
                         ::testing::Values(EntryCase{"PasteByKey",
                                                     [](QLineEdit& edit, const QString& text) {
                                                         QApplication::clipboard()->setText(text);
                                                         // Sends the platform's standard paste shortcut to
                                                         // the field, so the pasted text goes through key
                                                         // handling.
                                                         QTest::keySequence(&edit,
                                                                            QKeySequence::Paste);
                                                     }},
                                           EntryCase{"PasteByContextMenuItem",
                                                     [](QLineEdit& edit, const QString& text) {
                                                         // What the context menu's "Paste" calls.
                                                         QApplication::clipboard()->setText(text);
                                                         edit.paste();
                                                     }},
                                           EntryCase{"InputMethod",
                                                     [](QLineEdit& edit, const QString& text) {
                                                         // A commit-only event, as an input method sends when
                                                         // composition ends, with no preedit text.
                                                         QInputMethodEvent commit;
                                                         commit.setCommitString(text);
                                                         QApplication::sendEvent(&edit, &commit);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumericInput, TextSetByTheProgramIsShownAndMayBeEdited) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    // Text set by setText is not filtered: the minus, point, space and letters all stay.
    edit.setText("-12.50 Лей");
    EXPECT_EQ(edit.text(), "-12.50 Лей");
    edit.end(false);
    // Four backspaces remove the space and the three letters at the end, leaving "-12.50".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "-12.50");
}

TEST(NumericInput, ReadOnlyFieldStaysUnchanged) {
    QLineEdit edit;
    InstallNumericInput(&edit);
    edit.setText("4");
    edit.setReadOnly(true);
    // Neither the digit nor the separator may get in once the field is read-only.
    QTest::keyClicks(&edit, ".5a");
    EXPECT_EQ(edit.text(), "4");
}

TEST(NumericInput, FieldWithoutTheRuleTakesAnything) {
    // Guards the cases above against a filter that would act on every field.
    QLineEdit edit;
    // No InstallNumericInput here, so letters and "." stay as typed.
    QTest::keyClicks(&edit, "a.b");
    EXPECT_EQ(edit.text(), "a.b");
}

} // namespace
