#include "archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <future>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Large pieces: fewer reads and writes of a file of a gigabyte, and zlib works on long runs.
constexpr qint64 chunkSize = 4 * 1024 * 1024;
// The quickest level of zlib: a database file's empty and repeated pages pack well at any level,
// and the levels above cost several times the time for a few percent.
constexpr int packLevel = 1;
constexpr qint64 maxLength = std::numeric_limits<qint32>::max();

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

[[noreturn]] void fail(const QString& message) {
    throw ArchiveError(message);
}

void openSource(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось открыть файл «%1»: %2")
                 .arg(shown(file.fileName()), file.errorString()));
}

void openTarget(QSaveFile& file) {
    QFileInfo info(file.fileName());
    if (!QDir().mkpath(info.absolutePath()))
        fail(QStringLiteral("Не удалось создать папку «%1»").arg(shown(info.absolutePath())));
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Не удалось создать файл «%1»: %2")
                 .arg(shown(file.fileName()), file.errorString()));
}

void writeAll(QSaveFile& file, const char* data, qint64 size) {
    if (size > 0 && file.write(data, size) != size)
        fail(QStringLiteral("Ошибка записи в файл «%1»: %2")
                 .arg(shown(file.fileName()), file.errorString()));
}

void commit(QSaveFile& file) {
    if (!file.commit())
        fail(QStringLiteral("Ошибка записи в файл «%1»: %2")
                 .arg(shown(file.fileName()), file.errorString()));
}

qint64 readChunk(QFile& file, char* buffer) {
    qint64 got = file.read(buffer, chunkSize);
    if (got < 0)
        fail(QStringLiteral("Ошибка чтения файла «%1»: %2")
                 .arg(shown(file.fileName()), file.errorString()));
    return got;
}

uInt zSize(qint64 size) {
    return static_cast<uInt>(size);
}

// Owns a z_stream so that every way out of a routine, a throw included, frees zlib's memory.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&s) != Z_OK)
            fail(QStringLiteral("Не удалось начать распаковку: недостаточно памяти"));
    }
    ~Inflater() { inflateEnd(&s); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream s{};
};

// One piece of the file deflated on its own into raw deflate blocks that end on a byte boundary
// (the last piece's end the stream), with the piece's checksum: pieces packed side by side, each
// on a core of its own, join into one zlib stream as one deflate of the whole file would give.
struct Piece {
    std::vector<char> data;
    qint64 size = 0;
    std::vector<char> packed;
    uLong adler = 0;
};

void packPiece(Piece& piece, bool last, const QString& source) {
    z_stream s{};
    if (deflateInit2(&s, packLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail(QStringLiteral("Не удалось начать сжатие: недостаточно памяти"));
    piece.adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(piece.data.data()),
                          zSize(piece.size));
    s.next_in = reinterpret_cast<Bytef*>(piece.data.data());
    s.avail_in = zSize(piece.size);
    // The bound of a whole stream, and room for the marker a flush adds.
    piece.packed.resize(deflateBound(&s, uLong(piece.size)) + 64);
    size_t produced = 0;
    int rc = Z_OK;
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(piece.packed.data() + produced);
        s.avail_out = zSize(qint64(piece.packed.size() - produced));
        rc = deflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH);
        produced = piece.packed.size() - s.avail_out;
        if (rc == Z_STREAM_ERROR || s.avail_out != 0)
            break;
        piece.packed.resize(piece.packed.size() * 2);
    }
    deflateEnd(&s);
    if (rc == Z_STREAM_ERROR || (last && rc != Z_STREAM_END))
        fail(QStringLiteral("Ошибка сжатия файла «%1»").arg(shown(source)));
    piece.packed.resize(produced);
}

// Pieces packed at once: one for each core, as many as are worth it for a disk's pace.
int piecesAtOnce() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

} // namespace

void PackFile(const QString& source, const QString& target, const ArchiveProgress& progress,
              const ArchivePieceFilter& filter) {
    QFile in(source);
    openSource(in);
    const qint64 total = in.size();
    if (total > maxLength)
        fail(QStringLiteral("Файл «%1» слишком велик для архива: размер 2 ГБ и больше "
                            "не помещается в формат архива")
                 .arg(shown(source)));

    QSaveFile out(target);
    openTarget(out);
    const qint32 length = static_cast<qint32>(total);
    unsigned char header[4];
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<unsigned char>((static_cast<quint32>(length) >> (8 * i)) & 0xFF);
    writeAll(out, reinterpret_cast<const char*>(header), 4);

    // The zlib stream's header (deflate, a 32 KB window, the quickest level), then the pieces,
    // then the checksum of the whole file.
    const char streamHeader[2] = {0x78, 0x01};
    writeAll(out, streamHeader, 2);
    std::vector<Piece> batch(static_cast<size_t>(piecesAtOnce()));
    for (Piece& piece : batch)
        piece.data.resize(size_t(chunkSize));
    uLong adler = adler32(0, nullptr, 0);
    qint64 done = 0;
    bool finished = false;
    while (!finished) {
        size_t count = 0;
        while (count < batch.size() && !finished) {
            Piece& piece = batch[count++];
            piece.size = readChunk(in, piece.data.data());
            done += piece.size;
            // The header already holds the length: a file that grows or shrinks while it is
            // read (a database still in use) would give an archive that cannot be unpacked.
            char probe = 0;
            if (done > total || (piece.size == 0 && done < total) ||
                (done == total && in.read(&probe, 1) != 0))
                fail(QStringLiteral("Файл «%1» изменился во время архивации").arg(shown(source)));
            finished = done == total;
            if (filter && piece.size > 0)
                filter(done - piece.size, piece.data.data(), piece.size);
            // After each piece read, not each batch packed: the window hears of the work as
            // often as before, and a database in use is read while others write to it.
            if (progress && piece.size > 0)
                progress(done, total);
        }
        std::vector<std::future<void>> others;
        for (size_t i = 1; i < count; ++i)
            others.push_back(std::async(std::launch::async, [&, i] {
                packPiece(batch[i], finished && i + 1 == count, source);
            }));
        std::exception_ptr failure;
        try {
            packPiece(batch[0], finished && count == 1, source);
        } catch (...) {
            failure = std::current_exception();
        }
        for (std::future<void>& other : others) {
            try {
                other.get();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        for (size_t i = 0; i < count; ++i) {
            writeAll(out, batch[i].packed.data(), qint64(batch[i].packed.size()));
            adler = adler32_combine(adler, batch[i].adler, batch[i].size);
        }
    }
    const char checksum[4] = {char((adler >> 24) & 0xFF), char((adler >> 16) & 0xFF),
                              char((adler >> 8) & 0xFF), char(adler & 0xFF)};
    writeAll(out, checksum, 4);
    commit(out);
}

void UnpackFile(const QString& source, const QString& target, const ArchiveProgress& progress) {
    QFile in(source);
    openSource(in);
    // One arg() call with both texts: a "%2" in the file name must stay as it is.
    auto damaged = [&source](const QString& why) {
        return QStringLiteral("Архив «%1» повреждён: %2").arg(shown(source), why);
    };

    unsigned char header[4];
    if (in.read(reinterpret_cast<char*>(header), 4) != 4)
        fail(damaged(QStringLiteral("нет длины файла")));
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<quint32>(header[i]) << (8 * i);
    const qint64 total = static_cast<qint32>(bits);
    if (total < 0)
        fail(damaged(QStringLiteral("отрицательная длина файла (%1)").arg(total)));

    QSaveFile out(target);
    openTarget(out);
    if (total == 0) {
        commit(out);
        return;
    }

    Inflater z;
    std::vector<char> inBuf(chunkSize);
    std::vector<char> outBuf(chunkSize);
    qint64 done = 0;
    bool ended = false;
    while (!ended) {
        qint64 got = readChunk(in, inBuf.data());
        if (got == 0)
            fail(damaged(QStringLiteral("архив обрезан")));
        z.s.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        z.s.avail_in = zSize(got);
        do {
            z.s.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            z.s.avail_out = zSize(chunkSize);
            int rc = inflate(&z.s, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR)
                fail(damaged(QStringLiteral("ошибка в сжатых данных (%1)")
                                 .arg(QString::fromLatin1(z.s.msg ? z.s.msg : "zlib"))));
            if (rc == Z_MEM_ERROR)
                fail(QStringLiteral("Недостаточно памяти для распаковки архива «%1»")
                         .arg(shown(source)));
            const qint64 produced = chunkSize - z.s.avail_out;
            if (done + produced > total)
                fail(damaged(QStringLiteral("данных больше, чем указано в длине файла")));
            writeAll(out, outBuf.data(), produced);
            done += produced;
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
        } while (z.s.avail_out == 0 || z.s.avail_in > 0);
        if (progress)
            progress(done, total);
    }
    if (done != total)
        fail(damaged(QStringLiteral("данных меньше, чем указано в длине файла")));
    commit(out);
}
