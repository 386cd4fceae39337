#include "archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <limits>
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
class Deflater {
public:
    Deflater() {
        if (deflateInit(&s, packLevel) != Z_OK)
            fail(QStringLiteral("Не удалось начать сжатие: недостаточно памяти"));
    }
    ~Deflater() { deflateEnd(&s); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream s{};
};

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

    Deflater z;
    std::vector<char> inBuf(chunkSize);
    std::vector<char> outBuf(chunkSize);
    qint64 done = 0;
    int flush = Z_NO_FLUSH;
    do {
        qint64 got = readChunk(in, inBuf.data());
        done += got;
        // The header already holds the length: a file that grows or shrinks while it is
        // read (a database still in use) would give an archive that cannot be unpacked.
        if (done > total || (got == 0 && done < total))
            fail(QStringLiteral("Файл «%1» изменился во время архивации").arg(shown(source)));
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        if (filter && got > 0)
            filter(done - got, inBuf.data(), got);
        z.s.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        z.s.avail_in = zSize(got);
        do {
            z.s.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            z.s.avail_out = zSize(chunkSize);
            int rc = deflate(&z.s, flush);
            if (rc == Z_STREAM_ERROR)
                fail(QStringLiteral("Ошибка сжатия файла «%1»").arg(shown(source)));
            writeAll(out, outBuf.data(), chunkSize - z.s.avail_out);
        } while (z.s.avail_out == 0);
        if (progress && got > 0)
            progress(done, total);
    } while (flush != Z_FINISH);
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
