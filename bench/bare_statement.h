/*
 * Helpers for benchmarks that drive the engine directly: text conversions, and a statement wrapper
 * that binds every input as text. BareStatement prepares once and rebuilds the input metadata so
 * each parameter is a nullable VARCHAR, then keeps one input and one output buffer. Callers set or
 * null parameters, then either execute, or take the first row with first and read it with column
 * or text.
 */
#pragma once

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <string>
#include <vector>

// What the benchmarks of stock operations share on the bare side.

inline std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// A NUMERIC(18,2) value held in cents as the engine's text.
inline std::string Cents(ISC_INT64 cents) {
    // The whole part and a two-digit remainder joined by a point: 12345 gives "123.45", 7 gives
    // "0.07".
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

// A statement whose parameters are all bound as text (the engine converts numbers and dates).
class BareStatement {
public:
    BareStatement(Firebird::ThrowStatusWrapper& st, Firebird::IAttachment* att,
                  Firebird::ITransaction* tra, const char* sql)
        : st_(st) {
        using namespace Firebird;
        stmt_ =
            att->prepare(&st_, tra, 0, sql, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* declared = stmt_->getInputMetadata(&st_);
        const unsigned count = declared->getCount(&st_);
        IMetadataBuilder* builder = declared->getBuilder(&st_);
        for (unsigned i = 0; i < count; ++i) {
            // Every parameter becomes a nullable VARCHAR. Declared VARCHARs keep their length and
            // character set; the rest become 40-byte text with character set and scale cleared,
            // which the engine converts to the declared type.
            builder->setType(&st_, i, SQL_VARYING + 1);
            if ((declared->getType(&st_, i) & ~1u) != SQL_VARYING) {
                builder->setLength(&st_, i, 40);
                builder->setCharSet(&st_, i, 0);
                builder->setScale(&st_, i, 0);
            }
        }
        in_ = builder->getMetadata(&st_);
        builder->release();
        declared->release();
        inBuf_.resize(in_->getMessageLength(&st_));
        // Offsets and lengths come from the rebuilt metadata, because the message layout changes
        // with the new types.
        for (unsigned i = 0; i < count; ++i) {
            offsets_.push_back(in_->getOffset(&st_, i));
            nulls_.push_back(in_->getNullOffset(&st_, i));
            lengths_.push_back(in_->getLength(&st_, i));
            setNull(i); // a parameter never set is NULL, as a program's statement passes it
        }
        out_ = stmt_->getOutputMetadata(&st_);
        outBuf_.resize(out_->getMessageLength(&st_));
    }
    ~BareStatement() {
        out_->release();
        in_->release();
        stmt_->free(&st_);
    }
    void set(unsigned i, const std::string& text) {
        // Text longer than the parameter is cut to its length, so a 45-byte string into a 40-byte
        // slot sends its first 40 bytes; setting also clears the null flag the constructor set.
        const unsigned short len =
            static_cast<unsigned short>(std::min<size_t>(text.size(), lengths_[i]));
        std::memcpy(&inBuf_[offsets_[i]], &len, sizeof len);
        std::memcpy(&inBuf_[offsets_[i]] + sizeof len, text.data(), len);
        *reinterpret_cast<short*>(&inBuf_[nulls_[i]]) = 0;
    }
    void setNull(unsigned i) { *reinterpret_cast<short*>(&inBuf_[nulls_[i]]) = -1; }
    void execute(Firebird::ITransaction* tra) {
        stmt_->execute(&st_, tra, in_, inBuf_.data(), nullptr, nullptr);
    }
    // Fetches at most one row into outBuf_ and closes the cursor; column and text read that row
    // until the next call.
    bool first(Firebird::ITransaction* tra) {
        Firebird::IResultSet* rs = stmt_->openCursor(&st_, tra, in_, inBuf_.data(), out_, 0);
        const bool found = rs->fetchNext(&st_, outBuf_.data()) == Firebird::IStatus::RESULT_OK;
        rs->close(&st_);
        return found;
    }
    // Copies the column's raw bytes at its offset, so T must have the column's size and layout;
    // the null flag is not consulted.
    template <class T> T column(unsigned i) const {
        T value;
        std::memcpy(&value, &outBuf_[out_->getOffset(&st_, i)], sizeof value);
        return value;
    }
    // A VARCHAR column of the first row.
    std::string text(unsigned i) const {
        unsigned short len;
        const unsigned char* at = &outBuf_[out_->getOffset(&st_, i)];
        std::memcpy(&len, at, sizeof len);
        return std::string(reinterpret_cast<const char*>(at + sizeof len), len);
    }

private:
    Firebird::ThrowStatusWrapper& st_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    std::vector<unsigned char> inBuf_, outBuf_;
    std::vector<unsigned> offsets_, nulls_, lengths_;
};
