#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// The notes file of the workstation, "zametki.txt" in the current folder.
QString NotesFilePath();

// What a notes file holds, as the notes window shows it: a text of lines. A file written by an
// older program in the Windows Cyrillic code page is read as such rather than turned into
// replacement characters that the next save would make permanent. On failure `error` gets the
// reason and the result is empty.
QString ReadNotesFile(const QString& path, QString* error);

// Writes `text` as UTF-8, each line ended by a line break, through a temporary file that
// replaces the old one only once it is complete. False, with the reason in `error`, when the file
// could not be written; the old file is then left as it was.
bool WriteNotesFile(const QString& path, const QString& text, QString* error);

// The notes window: one text area over the notes file. Showing it reads the file, made first
// with the line "Ваши заметки..." when there is none; closing it writes the text back.
class TForm77 : public QDialog {
    Q_OBJECT
public:
    explicit TForm77(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;

    void FormShow();
    // Saves the notes; a failure is shown and the text stays in the window (the next showing
    // keeps it instead of reading the file), so nothing typed is lost while the program runs.
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file could not be read: the window shows nothing of it and must not write over it.
    bool readFailed_ = false;
    // The last save failed: the window holds text that the file does not.
    bool unsaved_ = false;
};
