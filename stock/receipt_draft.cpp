/*
 * Keeps the unfinished receipt in a text file. ReceiptDraftText writes ten header lines and then
 * one "|"-ended line for each grid line, and SaveReceiptDraft stores that text as UTF-8.
 * LoadReceiptDraft reads it back through DecodeDraftBytes and ParseReceiptDraft. Decoding tries
 * UTF-8 first and falls back to Windows-1251. A file that fails either step is moved aside under a
 * free name and reported, and the receipt starts empty. Writing and parsing share the header count
 * and the one-cell-per-"|" layout, so a change to one side needs the same change to the other.
 */
#include "stock/receipt_draft.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

// Grid lines start at index 10 of the split text, so this is both the fewest lines a draft can
// have and the first grid index.
constexpr int HeaderLines = 10;
// Grid lines past the 999th are not read; they are ignored, not refused.
constexpr int MaxDraftLines = 999;

// Flags are written as "1" or "0". Reading treats only the exact text "1" as true, so any other
// text reads as false.
QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The upper half of Windows-1251; 0x98 is unassigned and kept as its control code.
constexpr char16_t Cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

QString ReceiptDraftPath() {
    return QStringLiteral("savedata.txt");
}

QString ReceiptDraftText(const ReceiptDraft& draft) {
    // The header order here must match the indexes 0 to 9 that ParseReceiptDraft reads. Every line
    // of draft.lines is written, empty ones too: a line of 15 empty cells becomes fifteen "|"
    // characters.
    QStringList lines = {draft.invoiceNumber,    draft.date,          draft.supplier,
                         draft.paymentForm,      draft.currency,      draft.hiddenBox,
                         Flag(draft.autoMarkup), Flag(draft.carList), Flag(draft.flag9),
                         Flag(draft.flag10)};
    for (const ReceiptLine& line : draft.lines) {
        QString text;
        for (const QString& cell : line)
            text += cell + u'|';
        lines << text;
    }
    // join leaves the last line without a break, so one CR LF is added; the parser drops the empty
    // piece that follows it.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::optional<ReceiptDraft> ParseReceiptDraft(const QString& text) {
    // Splitting on LF and then chopping a trailing CR reads CR LF files and bare LF files alike.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // The break after the last line ends that line; it starts no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < HeaderLines)
        return std::nullopt;

    ReceiptDraft draft;
    draft.invoiceNumber = lines[0];
    draft.date = lines[1];
    draft.supplier = lines[2];
    draft.paymentForm = lines[3];
    draft.currency = lines[4];
    draft.hiddenBox = lines[5];
    draft.autoMarkup = lines[6] == u"1";
    draft.carList = lines[7] == u"1";
    draft.flag9 = lines[8] == u"1";
    draft.flag10 = lines[9] == u"1";
    for (qsizetype i = HeaderLines; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // An empty line is accepted and gives a line of empty cells; any other line must end with
        // "|", which a write cut off in mid-line lacks.
        if (!line.isEmpty() && !line.endsWith(u'|'))
            return std::nullopt;
        if (draft.lines.size() >= size_t(MaxDraftLines))
            break;
        // Example: "A||B|" splits into "A", "", "B", "" and fills columns 0 to 2. Columns not
        // reached stay empty, and pieces past the 15th column are dropped.
        ReceiptLine cells;
        const QStringList pieces = line.split(u'|');
        // The last piece is what follows the last "|": dropped.
        for (qsizetype c = 0; c + 1 < pieces.size() && c < ReceiptColumnCount; ++c)
            cells[size_t(c)] = pieces[c];
        draft.lines.push_back(cells);
    }
    return draft;
}

// Every byte gives exactly one UTF-16 unit, so the reserve is exact. Bytes below 0x80 map to
// themselves, 0x80 to 0xBF go through the table, and 0xC0 to 0xFF form one run: byte 0xC5 becomes
// 0x0410 + 5 = U+0415.
QString DecodeWindows1251(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            text += QChar(b);
        else if (b < 0xC0)
            text += QChar(Cp1251High[b - 0x80]);
        else
            text += QChar(char16_t(0x0410 + (b - 0xC0)));
    }
    return text;
}

std::optional<QString> DecodeDraftBytes(const QByteArray& bytes) {
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // This runs before any decoding, so a file with control bytes is refused even when its
        // bytes would be valid UTF-8.
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t')
            return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence anywhere sends the whole file down the Windows-1251 path; the two
    // decodings are never mixed.
    if (!utf8.hasError())
        return text;
    return DecodeWindows1251(bytes);
}

bool SaveReceiptDraft(const QString& path, const ReceiptDraft& draft, QString* error) {
    // When open or write fails, commit is never reached and QSaveFile discards its temporary file,
    // so the existing draft keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ReceiptDraftText(draft).toUtf8()) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

DraftLoad LoadReceiptDraft(const QString& path) {
    DraftLoad result;
    QFile file(path);
    // A missing file is the normal start: the result keeps the default state Missing and carries
    // no message.
    if (!file.exists())
        return result;
    std::optional<ReceiptDraft> draft;
    // A file that exists but cannot be opened also falls through to the Unreadable path below.
    if (file.open(QIODevice::ReadOnly)) {
        const std::optional<QString> text = DecodeDraftBytes(file.readAll());
        file.close();
        if (text)
            draft = ParseReceiptDraft(*text);
    }
    if (draft) {
        result.state = DraftLoad::State::Loaded;
        result.draft = *draft;
        return result;
    }

    result.state = DraftLoad::State::Unreadable;
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    // n = 1 tries "savedata.bad.txt", n = 2 tries "savedata.bad2.txt", and so on up to n = 999.
    // completeBaseName keeps everything before the last dot. The loop stops at the first rename
    // that succeeds.
    for (int n = 1; n < 1000 && result.keptAs.isEmpty(); ++n) {
        const QString name =
            info.dir().filePath(stem + QStringLiteral(".bad") +
                                (n > 1 ? QString::number(n) : QString()) + QStringLiteral(".txt"));
        // Names that already exist are skipped, so an earlier broken draft is not replaced.
        if (!QFile::exists(name) && QFile::rename(path, name))
            result.keptAs = name;
    }
    // One message is for a file left in place, the other names the file the draft was moved to.
    if (result.keptAs.isEmpty())
        result.message =
            QStringLiteral(
                "Файл незавершенного прихода %1 не удалось прочитать "
                "(он поврежден или обрезан), и его не удалось отложить. "
                "Файл оставлен как есть и не будет перезаписан; приход начат с пустой таблицы.")
                .arg(info.fileName());
    else
        result.message = QStringLiteral("Файл незавершенного прихода %1 не удалось прочитать "
                                        "(он поврежден или обрезан). Он сохранен под именем %2; "
                                        "приход начат с пустой таблицы.")
                             .arg(info.fileName(), QFileInfo(result.keptAs).fileName());
    return result;
}
