// The first worksheet of an Excel 97-2003 workbook. FreeXL reads the cells, but hands out nothing
// for a formula; the values a spreadsheet program stored with its formulas (FORMULA records and
// the STRING record after one whose value is a text) are read here from the workbook stream,
// which libgsf takes out of its compound file. The same walk finds a workbook encrypted by a
// password (a FILEPASS record), whose cells FreeXL cannot read.
#include "spreadsheet/sheet_reader_internal.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// BIFF record types.
constexpr quint16 RecFormula = 0x0006;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecDateMode = 0x0022;
constexpr quint16 RecFilePass = 0x002F;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecString = 0x0207;
constexpr quint16 RecFormat = 0x041E;
constexpr quint16 RecBof = 0x0809;

template <class T> struct Owned {
    T* p = nullptr;
    Owned() = default;
    explicit Owned(T* object) : p(object) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (p)
            g_object_unref(p);
    }
};

quint16 U16(const uchar* at) {
    return quint16(at[0] | (at[1] << 8));
}
quint32 U32(const uchar* at) {
    return quint32(at[0]) | (quint32(at[1]) << 8) | (quint32(at[2]) << 16) | (quint32(at[3]) << 24);
}

// The workbook stream's records, one at a time.
class Records {
public:
    explicit Records(const QByteArray& stream) : data_(stream) {}
    void seek(qsizetype offset) { next_ = offset; }
    bool next() {
        if (next_ + 4 > data_.size())
            return false;
        const auto* at = reinterpret_cast<const uchar*>(data_.constData()) + next_;
        type_ = U16(at);
        length_ = U16(at + 2);
        body_ = next_ + 4;
        if (body_ + length_ > data_.size())
            return false;
        next_ = body_ + length_;
        return true;
    }
    quint16 type() const { return type_; }
    int length() const { return length_; }
    const uchar* body() const { return reinterpret_cast<const uchar*>(data_.constData()) + body_; }
    // The type of the record after this one, 0 at the end.
    quint16 peek() const {
        if (next_ + 4 > data_.size())
            return 0;
        return U16(reinterpret_cast<const uchar*>(data_.constData()) + next_);
    }

private:
    const QByteArray& data_;
    qsizetype next_ = 0;
    qsizetype body_ = 0;
    quint16 type_ = 0;
    int length_ = 0;
};

// What the walk learns of the workbook.
struct Workbook {
    bool encrypted = false;
    bool biff8 = true;
    bool system1904 = false;
    int codePage = 1252;
    std::map<int, SheetFormatKind> formats;          // custom number formats by id
    std::vector<int> cellFormats;                    // number format id of each cell format (XF)
    std::optional<qint64> firstSheet;                // stream offset of the first worksheet
    std::map<std::pair<int, int>, QString> formulas; // (row, column) -> stored value as text
};

// A BIFF8 unicode string (character count, flags, characters) at `at`, `length` bytes left in
// its record; the characters may go on in CONTINUE records, each starting with flags again.
QString Biff8String(Records& records, const uchar* at, int length, int countBytes) {
    if (length < countBytes + 1)
        return {};
    int count = countBytes == 2 ? U16(at) : at[0];
    at += countBytes;
    length -= countBytes;
    quint8 flags = *at++;
    --length;
    // Rich text runs and phonetic data follow the characters and are skipped with them.
    if (flags & 0x08) {
        at += 2;
        length -= 2;
    }
    if (flags & 0x04) {
        at += 4;
        length -= 4;
    }
    QString text;
    while (count > 0 && length >= 0) {
        const bool wide = flags & 0x01;
        const int fits = std::min(count, wide ? length / 2 : length);
        if (wide) {
            for (int i = 0; i < fits; ++i)
                text += QChar(char16_t(U16(at + 2 * i)));
        } else {
            for (int i = 0; i < fits; ++i)
                text += QChar(char16_t(at[i]));
        }
        count -= fits;
        if (count == 0 || records.peek() != RecContinue || !records.next())
            break;
        at = records.body();
        length = records.length();
        if (length < 1)
            break;
        flags = *at++;
        --length;
    }
    return text;
}

QString Biff5String(const uchar* at, int length, int codePage) {
    if (length < 1)
        return {};
    const int count = std::min<int>(at[0], length - 1);
    const QByteArray bytes(reinterpret_cast<const char*>(at + 1), count);
    QStringDecoder decode(("windows-" + QByteArray::number(codePage)).constData());
    return decode.isValid() ? decode.decode(bytes) : QString::fromLatin1(bytes);
}

SheetFormatKind FormatKind(const Workbook& book, int xf) {
    if (xf < 0 || xf >= int(book.cellFormats.size()))
        return SheetFormatKind::Number;
    const int id = book.cellFormats[size_t(xf)];
    const auto custom = book.formats.find(id);
    return custom != book.formats.end() ? custom->second : SheetBuiltinFormatKind(id);
}

void ReadGlobals(Records& records, Workbook& book) {
    if (!records.next() || records.type() != RecBof || records.length() < 2)
        return;
    book.biff8 = U16(records.body()) == 0x0600;
    while (records.next() && records.type() != RecEof) {
        const uchar* at = records.body();
        const int length = records.length();
        switch (records.type()) {
        case RecFilePass:
            book.encrypted = true;
            return;
        case RecDateMode:
            if (length >= 2)
                book.system1904 = U16(at) == 1;
            break;
        case RecCodePage:
            if (length >= 2)
                book.codePage = U16(at);
            break;
        case RecFormat:
            if (length >= 3) {
                const QString code = book.biff8 ? Biff8String(records, at + 2, length - 2, 2)
                                                : Biff5String(at + 2, length - 2, book.codePage);
                book.formats[U16(at)] = SheetFormatKindOf(code);
            }
            break;
        case RecXf:
            if (length >= 4)
                book.cellFormats.push_back(U16(at + 2));
            break;
        case RecBoundSheet:
            // Sheets in the workbook's order; type 0 is a worksheet (not a chart or macros).
            if (length >= 6 && !book.firstSheet && at[5] == 0)
                book.firstSheet = U32(at);
            break;
        default:
            break;
        }
    }
}

void ReadFormulaValues(Records& records, Workbook& book) {
    if (!book.firstSheet)
        return;
    records.seek(*book.firstSheet);
    if (!records.next() || records.type() != RecBof)
        return;
    while (records.next() && records.type() != RecEof) {
        if (records.type() != RecFormula || records.length() < 14)
            continue;
        const uchar* at = records.body();
        const int row = U16(at), column = U16(at + 2), xf = U16(at + 4);
        const uchar* value = at + 6;
        QString text;
        if (U16(value + 6) != 0xFFFF) {
            double number;
            std::memcpy(&number, value, sizeof number); // little-endian IEEE, as the format is
            text = FormatKind(book, xf) == SheetFormatKind::Number
                       ? SheetNumberText(number)
                       : SheetDateText(number, book.system1904);
        } else if (value[0] == 0) {
            // A text: the STRING record after the formula (shared formulas' records between).
            while (records.peek() != 0 && records.peek() != RecString &&
                   records.peek() != RecFormula && records.peek() != RecEof && records.next()) {
            }
            if (records.peek() == RecString && records.next())
                text = book.biff8
                           ? Biff8String(records, records.body(), records.length(), 2)
                           : Biff5String(records.body() + 1, records.length() - 1, book.codePage);
        } else if (value[0] == 1) {
            text = value[2] ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
        } else if (value[0] == 2) {
            static const std::map<int, const char*> errors = {
                {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
            const auto error = errors.find(value[2]);
            text = error != errors.end() ? QString::fromLatin1(error->second) : QString();
        }
        if (!text.isEmpty())
            book.formulas[{row, column}] = text;
    }
}

QString DateText(const char* iso) {
    // FreeXL: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS". The plain date, as most date cells are, is
    // turned round character by character: a sheet of thousands of rows has one in every row.
    const auto digit = [&](int i) { return iso[i] >= '0' && iso[i] <= '9'; };
    if (std::strlen(iso) == 10 && iso[4] == '-' && iso[7] == '-' && digit(0) && digit(1) &&
        digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        const int year = std::atoi(iso);
        const int month = (iso[5] - '0') * 10 + (iso[6] - '0');
        const int day = (iso[8] - '0') * 10 + (iso[9] - '0');
        if (QDate::isValid(year, month, day)) {
            const char text[] = {iso[8], iso[9], '.',    iso[5], iso[6],
                                 '.',    iso[0], iso[1], iso[2], iso[3]};
            return QString::fromLatin1(text, 10);
        }
    }
    const QString value = QString::fromLatin1(iso);
    const QDate date = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return value;
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    if (value.size() > 10 && value.mid(11) != u"00:00:00")
        text += ' ' + value.mid(11);
    return text;
}

// Texts made once for a 64-bit key (a pointer, a number's bits), found again through a table of
// open addressing that grows with what it holds: a sheet's hundred thousand cells look up in it,
// where a node of a standard map for each would cost more than making the text again. Past its
// largest size it keeps what it has and makes the rest.
class TextsByKey {
public:
    template <class Make> QString text(quint64 key, const Make& make) {
        if (slots_.empty())
            grow();
        size_t at = spread(key);
        for (; slots_[at].index != 0; at = (at + 1) & mask_)
            if (slots_[at].key == key)
                return texts_[slots_[at].index - 1];
        QString made = make();
        if (2 * (texts_.size() + 1) > slots_.size()) {
            if (slots_.size() >= MostSlots)
                return made;
            grow();
            for (at = spread(key); slots_[at].index != 0; at = (at + 1) & mask_) {
            }
        }
        texts_.push_back(made);
        slots_[at] = {key, quint32(texts_.size())};
        return made;
    }

private:
    struct Slot {
        quint64 key = 0;
        quint32 index = 0; // in texts_, from 1; 0 for a free slot
    };
    static constexpr size_t MostSlots = size_t(1) << 17;
    // The top bits of the product: they depend on every bit of the key (a whole number's
    // bits differ only at the top).
    size_t spread(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
        mask_ = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
        for (const Slot& slot : old) {
            if (slot.index == 0)
                continue;
            size_t at = spread(slot.key);
            while (slots_[at].index != 0)
                at = (at + 1) & mask_;
            slots_[at] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::vector<QString> texts_;
    size_t mask_ = 0;
    int shift_ = 64;
};

quint64 DoubleBits(double value) {
    if (value == 0)
        value = 0; // -0 is 0 in a cell
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct FreeXl {
    const void* handle = nullptr;
    ~FreeXl() {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

SheetGrid ReadXlsSheet(const QString& path) {
    static const bool gsfReady = [] {
        gsf_init();
        return true;
    }();
    (void)gsfReady;

    GError* error = nullptr;
    Owned<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    if (error)
        g_error_free(error);
    if (!input.p)
        throw SheetReadError(DamagedSheetMessage(path));
    error = nullptr;
    Owned<GsfInfile> container(gsf_infile_msole_new(input.p, &error));
    if (error)
        g_error_free(error);
    if (!container.p)
        throw SheetReadError(DamagedSheetMessage(path));
    // An .xlsx encrypted by a password is a compound file holding the encrypted package.
    if (Owned<GsfInput> encrypted(gsf_infile_child_by_name(container.p, "EncryptedPackage"));
        encrypted.p)
        throw SheetReadError(PasswordSheetMessage(path));
    Owned<GsfInput> stream(gsf_infile_child_by_name(container.p, "Workbook"));
    if (!stream.p)
        stream.p = gsf_infile_child_by_name(container.p, "Book");
    if (!stream.p)
        throw SheetReadError(NotASheetMessage(path)); // another program's compound document
    const gsf_off_t size = gsf_input_size(stream.p);
    if (size <= 0 || size > (gsf_off_t(1) << 31))
        throw SheetReadError(DamagedSheetMessage(path));
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!gsf_input_read(stream.p, size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        throw SheetReadError(DamagedSheetMessage(path));

    Workbook book;
    Records records(bytes);
    ReadGlobals(records, book);
    if (book.encrypted)
        throw SheetReadError(PasswordSheetMessage(path));
    ReadFormulaValues(records, book);

    FreeXl xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (opened != FREEXL_OK)
        throw SheetReadError(DamagedSheetMessage(path, QStringLiteral("FreeXL: %1").arg(opened)));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw SheetReadError(
            QStringLiteral("В таблице «%1» нет рабочего листа.").arg(QFileInfo(path).fileName()));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        throw SheetReadError(DamagedSheetMessage(path));

    // The same text is most often in many cells (a supplier, a warehouse, a price): FreeXL hands
    // out a text of its shared table by the same pointer every time, and a number or a date is
    // told by its value, so each is turned into a string once and the cells share it.
    TextsByKey shared, numbers;
    std::unordered_map<std::string, QString> dates;
    SheetGrid grid;
    grid.reserve(int(rows), int(columns));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT:
                grid.set(int(r), c, numbers.text(DoubleBits(value.value.int_value), [&] {
                    return QString::number(value.value.int_value);
                }));
                break;
            case FREEXL_CELL_DOUBLE:
                if (std::isfinite(value.value.double_value))
                    grid.set(int(r), c, numbers.text(DoubleBits(value.value.double_value), [&] {
                        return SheetNumberText(value.value.double_value);
                    }));
                break;
            case FREEXL_CELL_SST_TEXT:
                grid.set(int(r), c,
                         shared.text(quint64(reinterpret_cast<quintptr>(value.value.text_value)),
                                     [&] { return QString::fromUtf8(value.value.text_value); }));
                break;
            case FREEXL_CELL_TEXT:
                grid.set(int(r), c, QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                if (auto found = dates.find(value.value.text_value); found != dates.end()) {
                    grid.set(int(r), c, found->second);
                } else {
                    QString text = DateText(value.value.text_value);
                    if (dates.size() < 4096)
                        dates.emplace(value.value.text_value, text);
                    grid.set(int(r), c, std::move(text));
                }
                break;
            case FREEXL_CELL_TIME:
                grid.set(int(r), c, QString::fromLatin1(value.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    // The formulas' values, where FreeXL saw nothing.
    for (const auto& [at, text] : book.formulas)
        if (grid.cell(at.first, at.second).isEmpty())
            grid.set(at.first, at.second, text);
    return grid;
}
