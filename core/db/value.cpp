/*
 * Implements the conversions of Value between its variant alternatives, and its blob storage. Each
 * toX method returns its own kind directly, derives it from a related kind, or parses text as a
 * fallback; any other kind gives an empty or default result. Blob values hold a BlobData through a
 * shared_ptr, so copies of a Value share one byte cache. That cache is filled on the first get(),
 * either from the bytes given to blob() or by calling the loader given to lazyBlob(). Equality
 * compares blobs by content, so comparing a lazy blob loads it.
 */
#include "value.h"

namespace {

// Tries the zero-padded day.month.year form first, then the unpadded one. Last it tries ISO on
// only the first 10 characters, so ISO text with a time part after the date still reads as its
// date. If none of the three matches, the result is an invalid QDate.
QDate parseDateText(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

} // namespace

const QByteArray& Value::BlobData::get() const {
    // The cache is empty only until the first call. After that every copy sharing this BlobData
    // reads the stored bytes without calling the loader again. A BlobData with no loader and no
    // bytes yields an empty array.
    if (!bytes)
        bytes = loader ? loader() : QByteArray();
    return *bytes;
}

Value Value::blob(const QByteArray& bytes) {
    auto data = std::make_shared<BlobData>();
    data->bytes = bytes;
    return Value(BlobBytes{std::move(data)});
}

Value Value::lazyBlob(std::function<QByteArray()> loader) {
    auto data = std::make_shared<BlobData>();
    data->loader = std::move(loader);
    return Value(BlobBytes{std::move(data)});
}

bool operator==(const Value& a, const Value& b) {
    if (a.type() != b.type())
        return false;
    if (a.type() == Value::Type::Blob)
        return a.toBlob() == b.toBlob();
    // The type check above guarantees both variants hold the same alternative, so this compares
    // the stored values themselves.
    return a.v_ == b.v_;
}

QString Value::toText() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return std::get<QString>(v_);
    case Type::Decimal:
        return QString::fromStdString(std::get<Decimal>(v_).toString(','));
    case Type::Integer:
        return QString::number(std::get<qint64>(v_));
    case Type::Date:
        return std::get<QDate>(v_).toString(QStringLiteral("dd.MM.yyyy"));
    case Type::DateTime:
        return std::get<QDateTime>(v_).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case Type::Blob:
        // The bytes are read as UTF-8; a lazy blob is loaded here.
        return QString::fromUtf8(std::get<BlobBytes>(v_).data->get());
    }
    // Reached only when type() falls outside the enum's cases.
    return {};
}

Decimal Value::toDecimal() const {
    switch (type()) {
    case Type::Decimal:
        return std::get<Decimal>(v_);
    case Type::Integer:
        return Decimal(static_cast<long long>(std::get<qint64>(v_)));
    case Type::Text: {
        const QByteArray utf8 = std::get<QString>(v_).trimmed().toUtf8();
        auto d = Decimal::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
        // Decimal::parse reports failure as an empty optional, which becomes a default Decimal
        // rather than an error.
        return d ? *d : Decimal();
    }
    default:
        return {};
    }
}

qint64 Value::toInt() const {
    switch (type()) {
    case Type::Integer:
        return std::get<qint64>(v_);
    case Type::Decimal:
        return std::get<Decimal>(v_).integerPart();
    case Type::Text: {
        bool ok = false;
        const qint64 i = std::get<QString>(v_).trimmed().toLongLong(&ok);
        // Text that is not a plain integer, such as "12,5", falls back to the decimal parse and
        // returns its integer part, 12. Text that is neither kind of number gives the integer part
        // of a default Decimal.
        return ok ? i : toDecimal().integerPart();
    }
    default:
        return 0;
    }
}

QDate Value::toDate() const {
    switch (type()) {
    case Type::Date:
        return std::get<QDate>(v_);
    case Type::DateTime:
        return std::get<QDateTime>(v_).date();
    case Type::Text:
        return parseDateText(std::get<QString>(v_));
    default:
        return {};
    }
}

QDateTime Value::toDateTime() const {
    switch (type()) {
    case Type::DateTime:
        return std::get<QDateTime>(v_);
    case Type::Date:
        return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    case Type::Text: {
        QDateTime dt = QDateTime::fromString(std::get<QString>(v_).trimmed(),
                                             QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        // Text without the time part goes through toDate and gets midnight. Text that toDate
        // cannot read yields a QDateTime built on an invalid date.
        return dt.isValid() ? dt : QDateTime(toDate(), QTime(0, 0));
    }
    default:
        return {};
    }
}

QByteArray Value::toBlob() const {
    switch (type()) {
    case Type::Blob:
        return std::get<BlobBytes>(v_).data->get();
    case Type::Null:
        return {};
    default:
        // Every other kind gives the UTF-8 bytes of its toText form, so a Decimal is written with
        // ",".
        return toText().toUtf8();
    }
}
