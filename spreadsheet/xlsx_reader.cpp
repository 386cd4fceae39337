// The first worksheet of an Office Open XML workbook: the package's relationships lead from the
// workbook to its first worksheet, its shared strings and its styles; each part is read as it is
// unpacked (minizip), by one pass of QXmlStreamReader.
#include "spreadsheet/sheet_reader_internal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <unzip.h>

namespace {

constexpr int MaxRows = 1048576; // the limits of the format
constexpr int MaxColumns = 16384;

struct Relationship {
    QString type; // the last word of the type, "worksheet", "sharedStrings", "styles", ...
    QString target;
};

// The part named `target` relative to the part `from` ("xl/workbook.xml" + "worksheets/s1.xml").
QString ResolvePart(const QString& from, const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = from.split(u'/');
    parts.removeLast();
    for (const QString& piece : target.split(u'/')) {
        if (piece == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (!piece.isEmpty() && piece != u".") {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

// "_rels/.rels" for "", "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString RelationshipsPart(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + ".rels";
}

// Texts of the format encode characters XML cannot carry as _xHHHH_.
QString DecodeEscapes(QString text) {
    qsizetype at = text.indexOf(QLatin1String("_x"));
    while (at >= 0 && at + 6 < text.size()) {
        bool ok = false;
        const uint code = text.mid(at + 2, 4).toUInt(&ok, 16);
        if (ok && text[at + 6] == u'_') {
            text.replace(at, 7, QChar(char16_t(code)));
            at = text.indexOf(QLatin1String("_x"), at + 1);
        } else {
            at = text.indexOf(QLatin1String("_x"), at + 2);
        }
    }
    return text;
}

// One part of the package as it is unpacked, for QXmlStreamReader to read.
class PackagePart : public QIODevice {
public:
    explicit PackagePart(unzFile zip) : zip_(zip) {}
    bool isSequential() const override { return true; }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 size) override {
        const int read = unzReadCurrentFile(zip_, data, unsigned(std::min<qint64>(size, 1 << 20)));
        if (read < 0) {
            failed_ = true;
            return -1;
        }
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile zip_;
    bool failed_ = false;
};

// The workbook's ZIP package, through the system's minizip: the library libxlsxwriter itself
// unpacks and packs with. (QuaZip carries a changed copy of minizip under the same function
// names: in one program with libxlsxwriter the first one loaded serves both, and the export or
// the import crashes.)
class Package {
public:
    explicit Package(const QString& path) : path_(path) {
        zip_ = unzOpen64(QFile::encodeName(path).constData());
        if (!zip_)
            throw SheetReadError(DamagedSheetMessage(path_));
    }
    ~Package() { unzClose(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Part names are compared without regard to case, as the package format says.
    bool has(const QString& part) {
        return unzLocateFile(zip_, part.toUtf8().constData(), 2) == UNZ_OK;
    }

    // Runs `read` over the part's XML as it is unpacked; false when the package has no such part.
    template <class Read> bool read(const QString& part, Read&& readXml) {
        if (!has(part))
            return false;
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            throw SheetReadError(DamagedSheetMessage(path_, part));
        PackagePart device(zip_);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        readXml(xml);
        // Closing checks the part's checksum when it was read to its end.
        const bool whole = unzCloseCurrentFile(zip_) == UNZ_OK;
        if (device.failed() || !whole)
            throw SheetReadError(DamagedSheetMessage(path_, part));
        if (xml.hasError())
            throw SheetReadError(
                DamagedSheetMessage(path_, QStringLiteral("%1: %2").arg(part, xml.errorString())));
        return true;
    }

    std::map<QString, Relationship> relationships(const QString& part) {
        std::map<QString, Relationship> found;
        read(RelationshipsPart(part), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == u"Relationship") {
                    const QXmlStreamAttributes a = xml.attributes();
                    const QString type = a.value(QLatin1String("Type")).toString();
                    found[a.value(QLatin1String("Id")).toString()] = {
                        type.mid(type.lastIndexOf(u'/') + 1),
                        ResolvePart(part, a.value(QLatin1String("Target")).toString())};
                }
            }
        });
        return found;
    }

    const QString& path() const { return path_; }

private:
    QString path_;
    unzFile zip_ = nullptr;
};

struct Workbook {
    QString sheet; // the first worksheet's part
    bool system1904 = false;
    QString sharedStrings, styles;
};

Workbook FindWorkbook(Package& package) {
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const auto& [id, rel] : package.relationships(QString()))
        if (rel.type == u"officeDocument")
            workbookPart = rel.target;
    const std::map<QString, Relationship> rels = package.relationships(workbookPart);
    Workbook book;
    bool isWorkbook = false;
    for (const auto& [id, rel] : rels) {
        if (rel.type == u"sharedStrings")
            book.sharedStrings = rel.target;
        else if (rel.type == u"styles")
            book.styles = rel.target;
    }
    const bool found = package.read(workbookPart, [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"workbook") {
                isWorkbook = true;
            } else if (xml.name() == u"workbookPr") {
                const QStringView value = xml.attributes().value(QLatin1String("date1904"));
                book.system1904 = value == u"1" || value == u"true";
            } else if (xml.name() == u"sheet" && book.sheet.isEmpty()) {
                // The first sheet in the workbook's order that is a worksheet (not a chart).
                const QXmlStreamAttributes a = xml.attributes();
                QString id;
                for (const QXmlStreamAttribute& attribute : a)
                    if (attribute.name() == u"id")
                        id = attribute.value().toString();
                const auto rel = rels.find(id);
                if (rel != rels.end() && rel->second.type == u"worksheet")
                    book.sheet = rel->second.target;
            }
        }
    });
    if (!found || !isWorkbook)
        throw SheetReadError(NotASheetMessage(package.path()));
    if (book.sheet.isEmpty())
        throw SheetReadError(QStringLiteral("В таблице «%1» нет рабочего листа.")
                                 .arg(QFileInfo(package.path()).fileName()));
    return book;
}

// The text of the element just started appended to `text`, as readElementText gives it, without
// a new string for every cell.
void AppendElementText(QXmlStreamReader& xml, QString& text) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text.append(xml.text());
            break;
        case QXmlStreamReader::StartElement:
            xml.raiseError(QStringLiteral("Expected character data."));
            return;
        case QXmlStreamReader::EndElement:
            return;
        default:
            break; // comments and processing instructions are no part of the text
        }
    }
}

std::vector<QString> ReadSharedStrings(Package& package, const QString& part) {
    std::vector<QString> strings;
    if (part.isEmpty())
        return strings;
    package.read(part, [&](QXmlStreamReader& xml) {
        QString text;
        bool inItem = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                if (name == u"si") {
                    inItem = true;
                    text.clear();
                } else if (name == u"t" && inItem) {
                    AppendElementText(xml, text);
                } else if (name == u"rPh") {
                    xml.skipCurrentElement(); // the reading aid of East Asian texts
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"si") {
                inItem = false;
                strings.push_back(DecodeEscapes(text));
            }
        }
    });
    return strings;
}

// The kind of each cell format (the cell's s="n"), by its number format.
std::vector<SheetFormatKind> ReadCellFormats(Package& package, const QString& part) {
    std::vector<SheetFormatKind> kinds;
    if (part.isEmpty())
        return kinds;
    package.read(part, [&](QXmlStreamReader& xml) {
        std::map<int, SheetFormatKind> formats;
        bool inCellFormats = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                if (name == u"numFmt") {
                    const QXmlStreamAttributes a = xml.attributes();
                    formats[a.value(QLatin1String("numFmtId")).toInt()] =
                        SheetFormatKindOf(a.value(QLatin1String("formatCode")));
                } else if (name == u"cellXfs") {
                    inCellFormats = true;
                } else if (name == u"xf" && inCellFormats) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    const auto custom = formats.find(id);
                    kinds.push_back(custom != formats.end() ? custom->second
                                                            : SheetBuiltinFormatKind(id));
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                inCellFormats = false;
            }
        }
    });
    return kinds;
}

// "B7" into row 6 and column 1; false when it is no cell reference.
bool ParseReference(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        const char16_t u = ref[i].toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return false;
        c = c * 26 + (u - u'A' + 1);
        if (c > MaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        if (r > MaxRows)
            return false;
    }
    if (r == 0)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// An ISO 8601 date or date-time of a cell of type "d".
QString IsoDateText(const QString& value) {
    const QDateTime moment = QDateTime::fromString(value.left(19), Qt::ISODate);
    if (moment.isValid()) {
        QString text = moment.date().toString(QStringLiteral("dd.MM.yyyy"));
        if (moment.time() != QTime(0, 0))
            text += ' ' + moment.time().toString(QStringLiteral("hh:mm:ss"));
        return text;
    }
    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value;
}

// What a cell's t="..." says its value is.
enum class CellType { Number, Shared, Inline, Text, Boolean, Date };

CellType CellTypeOf(QStringView t) {
    if (t == u"s")
        return CellType::Shared;
    if (t == u"inlineStr")
        return CellType::Inline;
    if (t == u"str" || t == u"e")
        return CellType::Text; // a formula's text, an error such as #DIV/0!
    if (t == u"b")
        return CellType::Boolean;
    if (t == u"d")
        return CellType::Date;
    return CellType::Number;
}

// A stored number that needs no rounding to 15 significant digits, such as "12", "-5" or
// "10.5", as text straight away ("10,5"); the empty text for anything else.
QString PlainNumberText(QStringView value) {
    qsizetype i = value.startsWith(u'-') ? 1 : 0;
    qsizetype point = -1;
    int significant = 0;
    bool leading = true;
    for (qsizetype k = i; k < value.size(); ++k) {
        const char16_t c = value[k].unicode();
        if (c == u'.' && point < 0) {
            point = k;
        } else if (c >= u'0' && c <= u'9') {
            if (c != u'0' || !leading) {
                leading = false;
                ++significant;
            }
        } else {
            return {};
        }
    }
    if (significant > 15 || value.size() == i || point == i || point == value.size() - 1)
        return {};
    qsizetype end = value.size();
    if (point >= 0) {
        while (value[end - 1] == u'0')
            --end;
        if (end - 1 == point)
            --end;
    }
    QString text = value.left(end).toString();
    if (point >= 0 && point < end)
        text[point] = u',';
    if (text == u"-0")
        return QStringLiteral("0");
    return text;
}

struct CellReader {
    const std::vector<QString>& strings;
    const std::vector<SheetFormatKind>& formats;
    bool system1904 = false;

    QString text(CellType type, int style, const QString& value, const QString& inlineText,
                 const QString& path) const {
        switch (type) {
        case CellType::Shared: {
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= qsizetype(strings.size()))
                throw SheetReadError(DamagedSheetMessage(path, QStringLiteral("sharedStrings")));
            return strings[size_t(index)];
        }
        case CellType::Inline:
            return DecodeEscapes(inlineText);
        case CellType::Text:
            return DecodeEscapes(value);
        case CellType::Boolean:
            return value == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
        case CellType::Date:
            return IsoDateText(value);
        case CellType::Number:
            break;
        }
        if (value.isEmpty())
            return {};
        const SheetFormatKind kind = style >= 0 && style < int(formats.size())
                                         ? formats[size_t(style)]
                                         : SheetFormatKind::Number;
        if (kind == SheetFormatKind::Number)
            if (QString plain = PlainNumberText(value); !plain.isEmpty())
                return plain;
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value;
        return kind == SheetFormatKind::Number ? SheetNumberText(number)
                                               : SheetDateText(number, system1904);
    }
};

SheetGrid ReadCells(Package& package, const Workbook& book, const CellReader& cells) {
    SheetGrid grid;
    const bool found = package.read(book.sheet, [&](QXmlStreamReader& xml) {
        int row = -1, column = -1;
        int style = 0;
        CellType type = CellType::Number;
        QString value, inlineText;
        bool inCell = false, inInline = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                if (name == u"c") {
                    inCell = true;
                    type = CellType::Number;
                    // Emptied, not freed: a sheet has a cell text for every cell.
                    value.truncate(0);
                    inlineText.truncate(0);
                    style = 0;
                    int r = row, c = column + 1;
                    // Kept whole and read as const: iterating the reader's list as it is
                    // handed out would copy it for every cell.
                    const QXmlStreamAttributes attributes = xml.attributes();
                    for (const QXmlStreamAttribute& a : attributes) {
                        const QStringView attribute = a.name();
                        if (attribute == u"r") {
                            if (!ParseReference(a.value(), r, c))
                                xml.raiseError(QStringLiteral("ячейка %1").arg(a.value()));
                        } else if (attribute == u"t") {
                            type = CellTypeOf(a.value());
                        } else if (attribute == u"s") {
                            style = a.value().toInt();
                        }
                    }
                    if (r < 0 || c >= MaxColumns)
                        xml.raiseError(QStringLiteral("ячейка вне листа"));
                    row = r;
                    column = c;
                } else if (name == u"row") {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringView r = attributes.value(QLatin1String("r"));
                    bool ok = true;
                    const int number = r.isEmpty() ? row + 2 : r.toInt(&ok);
                    if (!ok || number < 1 || number > MaxRows)
                        xml.raiseError(QStringLiteral("строка %1").arg(r));
                    row = number - 1;
                    column = -1;
                } else if (inCell && name == u"v") {
                    AppendElementText(xml, value);
                } else if (inCell && name == u"is") {
                    inInline = true;
                } else if (inInline && name == u"t") {
                    AppendElementText(xml, inlineText);
                } else if (name == u"rPh" || name == u"f") {
                    xml.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                const QStringView name = xml.name();
                if (name == u"c" && inCell) {
                    inCell = false;
                    grid.set(row, column,
                             cells.text(type, style, value, inlineText, package.path()));
                } else if (name == u"is") {
                    inInline = false;
                } else if (name == u"sheetData") {
                    break; // what follows (merges, page set-up, pictures) holds no values
                }
            }
        }
    });
    if (!found)
        throw SheetReadError(DamagedSheetMessage(package.path(), book.sheet));
    return grid;
}

} // namespace

SheetGrid ReadXlsxSheet(const QString& path) {
    Package package(path);
    const Workbook book = FindWorkbook(package);
    const std::vector<QString> strings = ReadSharedStrings(package, book.sharedStrings);
    const std::vector<SheetFormatKind> formats = ReadCellFormats(package, book.styles);
    return ReadCells(package, book, CellReader{strings, formats, book.system1904});
}
