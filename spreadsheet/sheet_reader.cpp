/*
 * Holds the cell grid the two format readers fill, picks a reader by the file's first bytes, and
 * turns raw cell numbers into the texts a spreadsheet shows. ReadSheetToGrid checks that the file
 * exists, opens and is not empty, hands it to ReadXlsxSheet or ReadXlsSheet, trims the grid and
 * refuses an empty first sheet. SheetNumberText, SheetFormatKindOf, SheetBuiltinFormatKind and
 * SheetDateText are plain conversions with no state, kept here for both readers.
 */
#include "spreadsheet/sheet_reader.h"

#include "spreadsheet/sheet_reader_internal.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// A static, so cell() can hand out a reference to empty text for any cell outside the grid and
// that reference stays valid.
const QString& EmptyText() {
    static const QString empty;
    return empty;
}

// Messages name only the file, not its folder.
QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

// --- The grid ------------------------------------------------------------------------------------

const QString& SheetGrid::cell(int row, int column) const {
    // Negative indexes and rows past the end give the empty text instead of failing; so does a
    // column past the row's last set cell.
    if (row < 0 || row >= int(rows_.size()) || column < 0)
        return EmptyText();
    const std::vector<QString>& cells = rows_[size_t(row)];
    return column < int(cells.size()) ? cells[size_t(column)] : EmptyText();
}

void SheetGrid::set(int row, int column, QString text) {
    // An empty text creates no row or cell and leaves a cell already set as it was.
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    // Rows between the old end and `row` are added as empty rows with no cells.
    if (row >= int(rows_.size()))
        rows_.resize(size_t(row) + 1);
    std::vector<QString>& cells = rows_[size_t(row)];
    if (column >= int(cells.size())) {
        // A row is most often as wide as the rows before it: room for that at once, instead of
        // growing it cell by cell.
        const int wide = std::max({columns_, reservedColumns_, column + 1});
        if (cells.capacity() < size_t(wide))
            cells.reserve(size_t(wide));
        cells.resize(size_t(column) + 1);
    }
    cells[size_t(column)] = std::move(text);
    // columnCount() is the widest row seen, so most rows may be shorter than it; cell() covers the
    // gap with the empty text.
    columns_ = std::max(columns_, column + 1);
}

void SheetGrid::reserve(int rows, int columns) {
    // Negative counts become 0; only the row vector reserves now, while the column count is kept
    // as the hint set() uses for new rows.
    rows_.reserve(size_t(std::max(rows, 0)));
    reservedColumns_ = std::max(columns, 0);
}

void SheetGrid::trim() {
    // Recounted from zero, because the widest row may have lost cells.
    columns_ = 0;
    for (std::vector<QString>& cells : rows_) {
        while (!cells.empty() && cells.back().isEmpty())
            cells.pop_back();
        columns_ = std::max(columns_, int(cells.size()));
    }
    // Only trailing rows go; an empty row between filled ones stays, so row indexes still match
    // sheet rows.
    while (!rows_.empty() && rows_.back().empty())
        rows_.pop_back();
}

// --- Reading -------------------------------------------------------------------------------------

QString DamagedSheetMessage(const QString& path, const QString& detail) {
    QString text =
        QStringLiteral("Файл «%1» поврежден: таблицу прочитать нельзя.").arg(FileName(path));
    if (!detail.isEmpty())
        text += '\n' + detail;
    return text;
}

QString NotASheetMessage(const QString& path) {
    return QStringLiteral("Файл «%1» не является таблицей Excel (.xls или .xlsx).")
        .arg(FileName(path));
}

QString PasswordSheetMessage(const QString& path) {
    return QStringLiteral("Таблица «%1» защищена паролем. Сохраните ее без пароля и повторите.")
        .arg(FileName(path));
}

SheetGrid ReadSheetToGrid(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw SheetReadError(QStringLiteral("Файл «%1» не найден.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw SheetReadError(
            QStringLiteral("Файл «%1» не открывается: %2").arg(FileName(path), file.errorString()));
    // Eight bytes are enough for both signatures; the file is closed again because each reader is
    // given the path, not this file.
    const QByteArray head = file.read(8);
    file.close();
    if (head.isEmpty())
        throw SheetReadError(QStringLiteral("Файл «%1» пуст.").arg(FileName(path)));

    // An .xlsx is a ZIP package; an .xls, and an .xlsx encrypted by a password, a compound file.
    static const QByteArray Zip("PK\x03\x04", 4);
    static const QByteArray Compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    SheetGrid grid;
    // The ZIP test needs only the first 4 bytes, the compound test all 8, so a file shorter than 8
    // bytes that does not start with the ZIP bytes is reported as not a spreadsheet.
    if (head.startsWith(Zip))
        grid = ReadXlsxSheet(path);
    else if (head == Compound)
        grid = ReadXlsSheet(path);
    else
        throw SheetReadError(NotASheetMessage(path));
    // Trimmed before the check, so the row count is of rows up to the last one holding text.
    grid.trim();
    if (grid.rowCount() == 0)
        throw SheetReadError(QStringLiteral("Первый лист таблицы «%1» пуст.").arg(FileName(path)));
    return grid;
}

int SheetColumnIndex(QStringView letters) {
    // Three letters at most: "ZZZ", the last one accepted, gives 18277.
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int index = 0;
    for (QChar c : letters) {
        // Lower case counts as upper: "ad" gives 29 like "AD".
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return -1;
        // Base 26 with digits 1 to 26: "AD" is 1 * 26 + 4 = 30, and the final minus one gives 29.
        index = index * 26 + (u - u'A' + 1);
    }
    return index - 1;
}

// --- Cell values as texts ------------------------------------------------------------------------

QString SheetNumberText(double value) {
    // Infinity and NaN give the empty text.
    if (!std::isfinite(value))
        return {};
    // Zero, -0.0 included, is "0".
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers, the usual quantities and codes, without any rounding.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<std::int64_t>(value));
    // A spreadsheet shows and hands out 15 significant digits: 0.1 + 0.2 is 0.3 there.
    char text[64];
    // Shortest general form with 15 significant digits: 12.5 gives "12.5"; 1e20 gives "1e+20",
    // which the branch below rewrites.
    auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    if (error != std::errc())
        return {};
    std::string_view written(text, size_t(end - text));
    if (written.find('e') != std::string_view::npos) {
        // No exponent in a cell text: fixed notation with the same significant digits.
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::clamp(14 - magnitude, 0, 30);
        auto fixed =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        if (fixed.ec != std::errc())
            return {};
        written = std::string_view(text, size_t(fixed.ptr - text));
        // Zeros are stripped only after a decimal point, so the zeros of a whole number stay.
        if (written.find('.') != std::string_view::npos) {
            while (written.back() == '0')
                written.remove_suffix(1);
            if (written.back() == '.')
                written.remove_suffix(1);
        }
    }
    QString result = QString::fromLatin1(written.data(), qsizetype(written.size()));
    // The decimal point is the only '.' the text can hold, so this replace touches nothing else.
    result.replace(u'.', u',');
    return result;
}

SheetFormatKind SheetBuiltinFormatKind(int id) {
    // Worked: id 14 gives Date, 20 Time, 22 DateTime, and any id outside these ranges, 0 or 49 for
    // instance, Number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return SheetFormatKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return SheetFormatKind::Time;
    if (id == 22)
        return SheetFormatKind::DateTime;
    return SheetFormatKind::Number;
}

SheetFormatKind SheetFormatKindOf(QStringView code) {
    bool date = false, time = false, month = false;
    // One pass over the code, noting d and y as date letters, h and s as time letters and m apart,
    // in either case, outside quotes, escapes and brackets.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break; // the first section decides, as for positive numbers
        if (c == u'"') {
            // An unclosed quote ends the scan; only the letters seen before it count.
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, a space the width of one, a fill character
            continue;
        }
        if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0)
                break;
            // [h], [mm], [ss]: elapsed time; anything else is a colour, condition or locale.
            const QStringView inside = code.mid(i + 1, close - i - 1);
            // Only a bracket holding one letter h, m or s, repeated, marks a time: "[h]" and
            // "[mm]" do, "[hm]" and "[Red]" do not, and "[$-419]" starts with "$" and is passed
            // over.
            if (!inside.isEmpty() && (inside[0].toLower() == u'h' || inside[0].toLower() == u'm' ||
                                      inside[0].toLower() == u's')) {
                bool allSame = true;
                for (QChar k : inside)
                    allSame = allSame && k.toLower() == inside[0].toLower();
                time = time || allSame;
            }
            i = close;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'd':
        case u'y':
            date = true;
            break;
        case u'h':
        case u's':
            time = true;
            break;
        case u'm':
            month = true;
            break;
        default:
            break;
        }
    }
    // "m" is a month beside days and years, minutes beside hours and seconds; alone, a month.
    if (month && !time)
        date = true;
    // Worked: "mm:ss" sets month and time, so m counts as minutes and the result is Time; "mmmm"
    // alone becomes Date; "dd.mm.yyyy hh:mm" gives DateTime.
    if (date && time)
        return SheetFormatKind::DateTime;
    if (date)
        return SheetFormatKind::Date;
    if (time)
        return SheetFormatKind::Time;
    return SheetFormatKind::Number;
}

QString SheetDateText(double serial, bool system1904) {
    // Anything outside that range, a negative serial included, is shown as a plain number instead.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) // up to 31.12.9999
        return SheetNumberText(serial);
    double whole = std::floor(serial);
    // The fraction is rounded to whole seconds: 0.5 gives 43200, that is 12:00:00.
    qint64 seconds = std::llround((serial - whole) * 86400.0);
    // A fraction that rounds up to a full day moves on to the next day at 00:00:00, which then
    // prints no time.
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // A time with no day in the 1900 system prints alone, 0.5 as "12:00:00"; in the 1904 system
    // day 0 is 01.01.1904 and keeps its date.
    if (whole == 0 && seconds > 0 && !system1904)
        return time.toString(QStringLiteral("hh:mm:ss"));
    QDate date;
    // Worked for the 1900 system: 1 gives 01.01.1900, 59 gives 28.02.1900, and 60 and 61 both give
    // 01.03.1900, because from 61 on the base date is one day earlier.
    if (system1904)
        date = QDate(1904, 1, 1).addDays(qint64(whole));
    else if (whole < 61)
        // Day 60 is the 29 February 1900 that spreadsheets count and the calendar has not.
        date = QDate(1899, 12, 31).addDays(qint64(whole));
    else
        date = QDate(1899, 12, 30).addDays(qint64(whole));
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    // A time of exactly midnight adds nothing, so a whole serial prints the date alone.
    if (seconds > 0)
        text += ' ' + time.toString(QStringLiteral("hh:mm:ss"));
    return text;
}
