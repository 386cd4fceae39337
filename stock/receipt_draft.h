#pragma once

#include "stock/receipt_lines.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The date as the draft and the window's date field write it.
constexpr const char* ReceiptDateFormat = "dd.MM.yyyy";

// The unfinished receipt as savedata.txt keeps it: the header texts, four flags and the present
// lines. Texts are kept as the window shows them; the date as dd.MM.yyyy.
struct ReceiptDraft {
    QString invoiceNumber;           // line 1
    QString date;                    // line 2
    QString supplier;                // line 3
    QString paymentForm;             // line 4
    QString currency;                // line 5
    QString hiddenBox = "ComboBox1"; // line 6, a box the window no longer shows
    bool autoMarkup = false;         // line 7
    bool carList = false;            // line 8: column 4 picks from the car directory
    bool flag9 = false;              // lines 9 and 10 have no effect; kept as read
    bool flag10 = false;
    std::vector<ReceiptLine> lines; // from line 11 on
    friend bool operator==(const ReceiptDraft&, const ReceiptDraft&) = default;
};

// The draft's file name, in the current folder.
QString ReceiptDraftPath();

// The file's text: lines ended by CR LF, each grid line its 15 cells each followed by "|".
QString ReceiptDraftText(const ReceiptDraft& draft);

// Reads the text of a draft. Each grid line is cut at every "|" and the pieces fill the
// columns in order (a "|" typed into a cell so splits it; text after the last "|" is dropped).
// Empty when the text is no draft: fewer than the ten header lines, or a grid line cut short
// (one that does not end with "|", as a file broken off while it was written ends).
std::optional<ReceiptDraft> ParseReceiptDraft(const QString& text);

// The file's bytes as text: UTF-8, or Windows-1251 when they are not valid UTF-8 (the drafts
// of older copies of the program). Empty for bytes that are no text at all (NUL or other
// control bytes than CR, LF and TAB).
std::optional<QString> DecodeDraftBytes(const QByteArray& bytes);
QString DecodeWindows1251(const QByteArray& bytes);

// Writes the draft as UTF-8 into a temporary file that then replaces savedata.txt, so a crash
// while saving never leaves half a draft. False, with the reason in `error`, when it could not.
bool SaveReceiptDraft(const QString& path, const ReceiptDraft& draft, QString* error = nullptr);

struct DraftLoad {
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    ReceiptDraft draft; // when Loaded
    QString keptAs;     // when Unreadable: the name the file was moved to ("" if it stayed)
    QString message;    // when Unreadable: what to tell the clerk
};

// Reads savedata.txt. A file that cannot be read as a draft (binary, cut short) is renamed to
// a free name beside it ("savedata.bad.txt", "savedata.bad2.txt", ...) so that it is neither
// read again nor overwritten by the next save, and the clerk is told where it went.
DraftLoad LoadReceiptDraft(const QString& path);
