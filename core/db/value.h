#pragma once

#include "decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// One field or parameter value: NULL, text, exact decimal, integer, date, date and time or blob.
// Conversions follow what a field's "as text" gives on this program's fixed Russian locale:
// decimals in their shortest form with ",", dates as dd.MM.yyyy, NULL as the empty text.
class Value {
public:
    enum class Type { Null, Text, Decimal, Integer, Date, DateTime, Blob };

    Value() = default;
    Value(const QString& text) : v_(text) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(Decimal d) : v_(d) {}
    Value(int i) : v_(static_cast<qint64>(i)) {}
    Value(qint64 i) : v_(i) {}
    Value(const QDate& d) : v_(d) {}
    Value(const QDateTime& dt) : v_(dt) {}
    static Value blob(const QByteArray& bytes);
    // A blob read only when its bytes are first asked for: a grid of goods fetches picture
    // columns of thousands of rows but shows the picture of one.
    static Value lazyBlob(std::function<QByteArray()> loader);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    QString toText() const;
    // Text converts exactly ("12,5" and "12.5" alike); text that is no number gives 0.
    Decimal toDecimal() const;
    qint64 toInt() const;
    QDate toDate() const; // text is read as dd.MM.yyyy (or ISO yyyy-MM-dd)
    QDateTime toDateTime() const;
    QByteArray toBlob() const; // text gives its UTF-8 bytes

    friend bool operator==(const Value& a, const Value& b);

private:
    struct BlobData {
        mutable std::optional<QByteArray> bytes;
        std::function<QByteArray()> loader;
        const QByteArray& get() const;
    };
    struct BlobBytes {
        std::shared_ptr<const BlobData> data;
        friend bool operator==(const BlobBytes& x, const BlobBytes& y) { return x.data == y.data; }
    };
    explicit Value(BlobBytes b) : v_(std::move(b)) {}
    std::variant<std::monostate, QString, Decimal, qint64, QDate, QDateTime, BlobBytes> v_;
};
