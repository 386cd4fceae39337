/*
 * Tests the notes window TForm77 and the ReadNotesFile and WriteNotesFile functions it relies on.
 * Each test makes a fresh temporary folder the current directory, and the notes file is expected
 * there as "zametki.txt". ShowModal shows the window modally. Once the window is shown,
 * ModalDriver's callback works it and closes it, so the test carries on after ShowModal returns
 * and then checks the bytes on disk. The tests cover creating a missing file, reading the file
 * anew on each showing, saving on every way of closing, line endings, encodings, and failures to
 * read or to write.
 */
#include "core/ui/modal.h"
#include "core/windows/notes_window.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test works in a folder of its own as the current directory, where the notes file lives.
class NotesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The previous directory is kept so that TearDown can restore it; otherwise later code
        // would resolve relative paths into a folder that has already been deleted.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString notesPath() const { return dir.filePath("zametki.txt"); }
    QByteArray fileBytes() const {
        QFile f(notesPath());
        // The marker makes a missing file show up differently from an empty one when a comparison
        // fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    void writeFile(const QByteArray& bytes) {
        QFile f(notesPath());
        // Opening with WriteOnly truncates the file, so these bytes replace whatever was there;
        // the file is closed when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Shows the window modally; `drive` works it and leaves it open, then the user closes it.
    int showAndClose(TForm77& form, const std::function<void(TForm77&)>& drive) {
        // The callback runs once the window is shown inside the modal loop, and closing the window
        // afterwards ends that loop so ShowModal returns.
        ModalDriver driver([&](QWidget* shown) {
            auto* notes = qobject_cast<TForm77*>(shown);
            ASSERT_EQ(notes, &form);
            ASSERT_TRUE(notes->isVisible());
            drive(*notes);
            notes->close();
        });
        return ShowModal(&form);
    }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(NotesWindowTest, MissingFileIsCreatedWithTheFirstLine) {
    TForm77 form;
    QString shown;
    showAndClose(form, [&](TForm77& f) {
        shown = f.Memo1->toPlainText();
        // The file is checked while the window is still open, so it must already exist before any
        // close.
        EXPECT_EQ(fileBytes(), "Ваши заметки...\n") << "made before the window shows it";
    });
    EXPECT_EQ(shown, "Ваши заметки...");
    EXPECT_EQ(fileBytes(), "Ваши заметки...\n");
}

TEST_F(NotesWindowTest, ShowsTheFileAndSavesTheEditedTextOnClose) {
    // CRLF endings are read as plain line breaks, the final line break is not shown, and the save
    // writes LF endings with a single trailing newline.
    writeFile("Позвонить поставщику\r\nЗаказать W 712/75 - 10 шт.\r\n");
    TForm77 form;
    showAndClose(form, [](TForm77& f) {
        EXPECT_EQ(f.Memo1->toPlainText(), "Позвонить поставщику\nЗаказать W 712/75 - 10 шт.");
        f.Memo1->appendPlainText("Долг Иванова: 350");
    });
    EXPECT_EQ(QString::fromUtf8(fileBytes()),
              "Позвонить поставщику\nЗаказать W 712/75 - 10 шт.\nДолг Иванова: 350\n");

    // The next showing reads the file anew: it may have been edited outside the program.
    writeFile("Новая строка\n");
    // The same form object is shown again, and it rereads the file.
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), "Новая строка"); });
}

TEST_F(NotesWindowTest, EveryWayOfClosingSaves) {
    struct Way {
        const char* name;
        std::function<void(TForm77&)> close;
    };
    // Three ways: the close event, reject (as Esc does) and accept. Each one must save the notes.
    const Way ways[] = {
        {"close button", [](TForm77& f) { f.close(); }},
        {"Esc", [](TForm77& f) { f.reject(); }},
        {"accept", [](TForm77& f) { f.accept(); }},
    };
    for (const Way& way : ways) {
        // A fresh form is used for each way, so no text carries over from the previous one.
        TForm77 form;
        ModalDriver driver([&](QWidget*) {
            form.Memo1->setPlainText(QString::fromUtf8(way.name));
            way.close(form);
        });
        ShowModal(&form);
        // The saved file holds the text and one trailing newline.
        EXPECT_EQ(fileBytes(), QByteArray(way.name) + "\n") << way.name;
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(NotesWindowTest, EmptiedNotesGiveAnEmptyFile) {
    writeFile("старое\n");
    TForm77 form;
    showAndClose(form, [](TForm77& f) { f.Memo1->clear(); });
    // An empty window saves a file with zero bytes, not a lone newline, matching the empty case of
    // ReadAndWriteKeepLines.
    EXPECT_EQ(fileBytes(), "");
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), ""); });
}

TEST_F(NotesWindowTest, FileOfTheOldCodePageIsReadAndSavedAsUtf8) {
    // "Масло 5W-30" in the Windows Cyrillic code page.
    writeFile(QByteArray("\xcc\xe0\xf1\xeb\xee 5W-30\r\n"));
    TForm77 form;
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), "Масло 5W-30"); });
    EXPECT_EQ(QString::fromUtf8(fileBytes()), "Масло 5W-30\n");
}

TEST_F(NotesWindowTest, ByteOrderMarkIsNotPartOfTheText) {
    // The UTF-8 byte order mark at the start is dropped from the text shown.
    writeFile("\xef\xbb\xbfСписок\n");
    TForm77 form;
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), "Список"); });
}

// A save that fails says so, and the text stays in the window: the next showing keeps it
// instead of the file's older text, and the next close writes it.
TEST_F(NotesWindowTest, FailedSaveKeepsTheTextAndSaysSo) {
    writeFile("старое\n");
    TForm77 form;
    {
        MessageRecorder rec;
        rec.expectError("Ошибка сохранения заметок");
        showAndClose(form, [&](TForm77& f) {
            f.Memo1->setPlainText("важная запись");
            // Something takes the file's place so that it cannot be replaced.
            ASSERT_TRUE(QFile::remove(notesPath()));
            // A directory put in place of the file makes the write fail on close.
            ASSERT_TRUE(QDir(dir.path()).mkdir("zametki.txt"));
        });
        rec.verify();
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.messages()[0].text.contains("zametki.txt"))
            << rec.messages()[0].text.toStdString();
    }
    // With the obstacle removed and the older text written back, the next showing still shows the
    // kept text instead of the file's. That close then saves it, and the showing after that reads
    // the same text from the file.
    ASSERT_TRUE(QDir(dir.path()).rmdir("zametki.txt"));
    writeFile("старое\n");
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), "важная запись"); });
    EXPECT_EQ(QString::fromUtf8(fileBytes()), "важная запись\n");
    showAndClose(form, [](TForm77& f) { EXPECT_EQ(f.Memo1->toPlainText(), "важная запись"); });
}

// A file that cannot be read is not written over with an empty window.
TEST_F(NotesWindowTest, UnreadableFileIsLeftAlone) {
    // A directory under the file's name makes the read fail; QFile::exists is true for a directory
    // too.
    ASSERT_TRUE(QDir(dir.path()).mkdir("zametki.txt"));
    ASSERT_TRUE(QFile::exists(notesPath()));
    TForm77 form;
    MessageRecorder rec;
    rec.expectError("Ошибка открытия заметок");
    showAndClose(form, [](TForm77& f) {
        // The window is read-only after a failed read, and closing it leaves the path a directory,
        // untouched.
        EXPECT_TRUE(f.Memo1->isReadOnly());
        EXPECT_EQ(f.Memo1->toPlainText(), "");
    });
    rec.verify();
    EXPECT_TRUE(QFileInfo(notesPath()).isDir());
}

TEST(NotesFile, ReadAndWriteKeepLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("n.txt");
    struct Case {
        const char* text;
        const char* bytes;
    };
    // Writing adds exactly one trailing newline and reading strips exactly one, so each case makes
    // the round trip: empty text gives an empty file, inner empty lines are kept, and text that
    // already ends in a newline gets a second one.
    for (const Case& c : {Case{"", ""}, Case{"одна", "одна\n"}, Case{"a\n\nb", "a\n\nb\n"},
                          Case{"конец\n", "конец\n\n"}}) {
        QString error;
        ASSERT_TRUE(WriteNotesFile(path, QString::fromUtf8(c.text), &error)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.bytes)) << c.text;
        EXPECT_EQ(ReadNotesFile(path, &error), QString::fromUtf8(c.text));
        EXPECT_TRUE(error.isEmpty());
    }
    QString error;
    // A missing file reads as empty text with an error set, and writing into folders that do not
    // exist fails rather than creating them.
    EXPECT_EQ(ReadNotesFile(dir.filePath("none.txt"), &error), "");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteNotesFile(dir.filePath("no/such/folder/n.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
