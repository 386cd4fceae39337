/*
 * Keeps the notes window in step with a text file in the current folder. Reading tries the bytes
 * as UTF-8, then as the Windows-1251 code page, then as Latin-1, and turns every line break into
 * "\n"; writing goes through QSaveFile and adds one final break. A program-driven show loads the
 * file, and done() writes the editor back when the window closes. The flags readFailed_ and
 * unsaved_ carry state between the two: a failed read blocks the save, and a failed save keeps the
 * edited text for the next showing.
 */
#include "notes_window.h"

#include "core/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {

const QString FileName = QStringLiteral("zametki.txt");
const QString FirstLine = QStringLiteral("Ваши заметки...");

// Each fallback runs only when the decoder before it reported an error. Latin-1 maps every byte to
// a character, so the last step cannot fail.
QString Decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // isValid covers a Qt build without a windows-1251 codec; in that case the bytes go straight
    // to Latin-1.
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid()) {
        text = cp1251(bytes);
        if (!cp1251.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QString NotesFilePath() {
    return QDir::current().filePath(FileName);
}

QString ReadNotesFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QString text = Decode(bytes);
    // CRLF is folded first so that the lone-CR pass below does not turn each CRLF into two breaks.
    // For example, "a\r\nb\r" becomes "a\nb\n", and then "a\nb" after the chop.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // The last line's break ends that line; it does not start an empty one.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

bool WriteNotesFile(const QString& path, const QString& text, QString* error) {
    QSaveFile file(path);
    QByteArray bytes = text.toUtf8();
    // An empty text gives an empty file rather than a lone break, so it reads back as empty.
    // Otherwise the added break is the one ReadNotesFile chops off.
    if (!bytes.isEmpty())
        bytes += '\n';
    // QSaveFile replaces the target only on commit, so an open failure, a short write or a failed
    // commit all leave the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

TForm77::TForm77(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form77"));
    setWindowTitle(QStringLiteral("Заметки"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Memo1);
    resize(480, 360);
}

void TForm77::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, one that comes from the window system, does not reload the file over
    // what the clerk typed.
    if (!event->spontaneous())
        FormShow();
}

void TForm77::FormShow() {
    // After a failed save the editor holds the only copy of the text, so the file is not read over
    // it.
    if (unsaved_) {
        Memo1->setFocus();
        return;
    }
    readFailed_ = false;
    Memo1->setReadOnly(false);
    const QString path = NotesFilePath();
    QString error;
    // A missing file is created at once with the first line. If creating it fails, the failure is
    // only reported and the editor stays writable, so closing tries the save again.
    if (!QFile::exists(path)) {
        Memo1->setPlainText(FirstLine);
        if (!WriteNotesFile(path, FirstLine, &error))
            ShowError(QStringLiteral("Ошибка сохранения заметок"),
                      QStringLiteral("Не удалось создать файл %1:\n%2").arg(FileName, error));
        Memo1->setFocus();
        return;
    }
    const QString text = ReadNotesFile(path, &error);
    // error is filled only by a failed read, so a readable empty file shows as an empty, editable
    // text.
    if (!error.isEmpty()) {
        // With the flag set, FormClose returns early, so the cleared editor is never written over
        // the unreadable file.
        readFailed_ = true;
        Memo1->clear();
        Memo1->setReadOnly(true);
        ShowError(QStringLiteral("Ошибка открытия заметок"),
                  QStringLiteral("Не удалось прочитать файл %1:\n%2").arg(FileName, error));
        return;
    }
    Memo1->setPlainText(text);
    Memo1->setFocus();
}

void TForm77::FormClose() {
    if (readFailed_)
        return;
    QString error;
    // A successful save clears unsaved_, so the next showing rereads the file.
    unsaved_ = !WriteNotesFile(NotesFilePath(), Memo1->toPlainText(), &error);
    if (unsaved_)
        ShowError(QStringLiteral("Ошибка сохранения заметок"),
                  QStringLiteral("Не удалось сохранить заметки в файл %1:\n%2\n\nТекст останется в "
                                 "окне заметок до конца работы программы.")
                      .arg(FileName, error));
}

// Every way of closing the window (its close button, Esc, the program) ends here.
void TForm77::done(int result) {
    // Saving only while visible keeps a done() on a hidden window from writing the file.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}
