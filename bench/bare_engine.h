#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <stdexcept>
#include <string>
#include <vector>

// One attachment of the bare engine for a benchmark's length.
class BareEngine {
public:
    explicit BareEngine(const QString& path)
        : master_(Firebird::fb_get_master_interface()), st_(master_->getStatus()),
          util_(master_->getUtilInterface()), prov_(master_->getDispatcher()) {
        using namespace Firebird;
        IXpbBuilder* dpb = util_->getXpbBuilder(&st_, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st_, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st_, isc_dpb_password, "tallowbox");
        dpb->insertString(&st_, isc_dpb_lc_ctype, "UTF8");
        att_ = prov_->attachDatabase(&st_, path.toUtf8().constData(), dpb->getBufferLength(&st_),
                                     dpb->getBuffer(&st_));
        dpb->dispose();
    }
    ~BareEngine() {
        att_->detach(&st_);
        prov_->release();
        st_.dispose();
    }

    // Prepares and runs `sql` in a read-only read-committed transaction, every "?" bound to
    // `param` through a bare input message, and reads every row looking at each column's bytes
    // (null flag, length or first byte) without converting anything. Returns the rows read;
    // with a `limit`, stops after that many rows (a grid's first screen).
    long run(const char* sql, const std::string& param, long limit = -1) {
        using namespace Firebird;
        IXpbBuilder* tpb = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st_, isc_tpb_read);
        tpb->insertTag(&st_, isc_tpb_read_committed);
        tpb->insertTag(&st_, isc_tpb_rec_version);
        ITransaction* tra =
            att_->startTransaction(&st_, tpb->getBufferLength(&st_), tpb->getBuffer(&st_));
        tpb->dispose();
        IStatement* stmt =
            att_->prepare(&st_, tra, 0, sql, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);

        IMessageMetadata* inMeta = stmt->getInputMetadata(&st_);
        std::vector<unsigned char> in(inMeta->getMessageLength(&st_));
        for (unsigned i = 0; i < inMeta->getCount(&st_); ++i) {
            // Every parameter here is a VARCHAR: a 16-bit length, then the bytes.
            if ((inMeta->getType(&st_, i) & ~1u) != SQL_VARYING)
                throw std::runtime_error("the bare binding takes VARCHAR parameters only");
            const unsigned short len = static_cast<unsigned short>(
                std::min<size_t>(param.size(), inMeta->getLength(&st_, i)));
            unsigned char* at = &in[inMeta->getOffset(&st_, i)];
            std::memcpy(at, &len, sizeof len);
            std::memcpy(at + sizeof len, param.data(), len);
            *reinterpret_cast<short*>(&in[inMeta->getNullOffset(&st_, i)]) = 0;
        }

        IMessageMetadata* meta = stmt->getOutputMetadata(&st_);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st_));
        const unsigned count = meta->getCount(&st_);
        std::vector<unsigned> offsets(count), nulls(count), types(count);
        for (unsigned i = 0; i < count; ++i) {
            offsets[i] = meta->getOffset(&st_, i);
            nulls[i] = meta->getNullOffset(&st_, i);
            types[i] = meta->getType(&st_, i) & ~1u;
        }
        IResultSet* rs =
            stmt->openCursor(&st_, tra, inMeta, in.empty() ? nullptr : in.data(), meta, 0);
        long rows = 0;
        std::uint64_t sum = 0;
        while ((limit < 0 || rows < limit) &&
               rs->fetchNext(&st_, buffer.data()) == IStatus::RESULT_OK) {
            ++rows;
            for (unsigned i = 0; i < count; ++i) {
                if (*reinterpret_cast<short*>(&buffer[nulls[i]]))
                    continue;
                if (types[i] == SQL_VARYING) {
                    unsigned short len;
                    std::memcpy(&len, &buffer[offsets[i]], sizeof len);
                    sum += len;
                } else {
                    sum += buffer[offsets[i]];
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        rs->close(&st_);
        meta->release();
        inMeta->release();
        stmt->free(&st_);
        tra->commit(&st_);
        return rows;
    }

protected:
    // For benchmarks that run statements of their own on the same bare attachment.
    Firebird::IMaster* master_;
    Firebird::ThrowStatusWrapper st_;
    Firebird::IUtil* util_;
    Firebird::IProvider* prov_;
    Firebird::IAttachment* att_ = nullptr;
};
