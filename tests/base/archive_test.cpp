/*
 * Checks PackFile and UnpackFile, whose archive is a four-byte little-endian length followed by
 * one zlib stream of the whole file. ArchiveTest gives each test its own temporary folder and
 * helpers that write, read and list files there; the parametrised suites derive from it and add
 * file sizes, damaged archives or failing sources. The tests cover round trips across piece
 * boundaries, the exact header, replacing an existing archive or target, streams written by
 * Python's zlib, and errors. On every error an ArchiveError is expected, and the folder must be
 * left as it was, with no temporary file beside the target.
 */
#include "core/base/archive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The pieces the file is read and packed in.
constexpr qsizetype Piece = 4 * 1024 * 1024;

// Builds size bytes in 4096-byte blocks chosen by block number mod 3: noise, repeated text, zeros,
// then again. The fixed seed makes every run produce the same bytes. For example, size 10000 gives
// noise at 0–4095, text at 4096–8191 and zeros from 8192, cut at 10000.
QByteArray mixedData(qsizetype size) {
    // Stretches of noise, of repeated text and of zeros, as in a database file.
    std::mt19937 random(20240229);
    QByteArray data;
    data.reserve(size);
    const QByteArray text = QStringLiteral("Фильтр масляный;Bosch;0451103316;12,50\r\n").toUtf8();
    while (data.size() < size) {
        // Each case appends exactly 4096 bytes, so the size here is always a whole number of
        // blocks and the quotient is the block number.
        switch (data.size() / 4096 % 3) {
        case 0:
            for (int i = 0; i < 4096; ++i)
                data.append(static_cast<char>(random() & 0xFF));
            break;
        case 1: {
            QByteArray block;
            while (block.size() < 4096)
                block.append(text);
            // The last copy of the text is cut so that the block is exactly 4096 bytes and the
            // block numbering above stays whole.
            data.append(block.left(4096));
            break;
        }
        default:
            data.append(QByteArray(4096, '\0'));
        }
    }
    // Drops the overshoot of the last block. A size of 0 never enters the loop and gives an empty
    // array.
    data.truncate(size);
    return data;
}

// QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so tests
// cannot see each other's files.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A failed ASSERT here returns only from this helper, not from the test. The test then goes on
    // and fails on the missing or short file.
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        // Comparing the count written with the size makes a short write a failure instead of a
        // silently truncated source.
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        // A missing or unreadable file reads as empty, so comparing it with real content fails
        // instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden entries are included so that a leftover temporary file starting with a dot would also
    // show up in the comparisons.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // Always uses the same two file names, so each call overwrites the source and archive of the
    // call before.
    QByteArray packed(const QByteArray& content) {
        put("source.bin", content);
        PackFile(path("source.bin"), path("packed.zip"));
        return bytes("packed.zip");
    }

    QTemporaryDir dir;
};

struct RoundTripCase {
    const char* name;
    qsizetype size;
};

// gtest prints the case by its name in failure messages instead of dumping the raw bytes of the
// struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class ArchiveRoundTripTest : public ArchiveTest,
                             public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ArchiveRoundTripTest, UnpackGivesThePackedFileBack) {
    const QByteArray content = mixedData(GetParam().size);
    put("Korvex5.fdb", content);
    // Starts at -1 so that a first report of done 0 still passes the strictly-increasing check.
    qint64 lastDone = -1;
    // The Archive folder does not exist yet, so this round trip also requires PackFile to create
    // the target's folder.
    PackFile(path("Korvex5.fdb"), path("Archive/12.12.2024.zip"), [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, content.size());
        EXPECT_GT(done, lastDone);
        lastDone = done;
    });
    // An empty file may give no progress report at all. Only a non-empty file must end with done
    // equal to its size.
    if (!content.isEmpty()) {
        EXPECT_EQ(lastDone, content.size());
    }
    UnpackFile(path("Archive/12.12.2024.zip"), path("restored.fdb"));
    EXPECT_EQ(bytes("restored.fdb"), content);

    // The stream is one zlib stream of the whole file.
    const QByteArray archive = bytes("Archive/12.12.2024.zip");
    // The extra byte keeps the buffer non-empty for the empty file. It also lets an output one
    // byte too long reach the comparison below instead of failing as a zlib buffer error.
    std::vector<Bytef> plain(static_cast<std::size_t>(content.size()) + 1);
    uLongf plainSize = static_cast<uLongf>(plain.size());
    // Skips the four-byte length. uncompress stops at the end of the first zlib stream, so output
    // equal to the whole content shows that one stream covers the file.
    ASSERT_EQ(uncompress(plain.data(), &plainSize,
                         reinterpret_cast<const Bytef*>(archive.constData()) + 4,
                         static_cast<uLong>(archive.size() - 4)),
              Z_OK);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(plain.data()), static_cast<qsizetype>(plainSize)),
        content);
}

INSTANTIATE_TEST_SUITE_P(Files, ArchiveRoundTripTest,
                         ::testing::Values(RoundTripCase{"Empty", 0}, RoundTripCase{"OneByte", 1},
                                           RoundTripCase{"SmallText", 100},
                                           RoundTripCase{"FewMegabytes", 3 * 1024 * 1024 + 17},
                                           // Exactly one, a bit more than one, and several of the
                                           // pieces that are packed side by side.
                                           RoundTripCase{"OnePiece", Piece},
                                           RoundTripCase{"OnePiecePlusOne", Piece + 1},
                                           RoundTripCase{"TwoPieces", 2 * Piece},
                                           RoundTripCase{"SeveralPieces", 4 * Piece + 17}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // The returned name becomes the test's suffix. gtest needs these
                             // names to be unique and made only of letters, digits and
                             // underscores.
                             return info.param.name;
                         });

TEST_F(ArchiveTest, HeaderIsTheLittleEndianLengthThenAZlibStream) {
    struct Case {
        qsizetype size;
        QByteArray length;
    };
    // The length is little-endian: 5 is stored as 05 00 00 00, and 0x030201 as 01 02 03 00.
    const Case cases[] = {{0, QByteArray("\x00\x00\x00\x00", 4)},
                          {5, QByteArray("\x05\x00\x00\x00", 4)},
                          {0x030201, QByteArray("\x01\x02\x03\x00", 4)}};
    for (const Case& c : cases) {
        const QByteArray archive = packed(mixedData(c.size));
        // Even the empty file must give the length and both zlib header bytes.
        ASSERT_GE(archive.size(), 6);
        EXPECT_EQ(archive.left(4), c.length) << c.size;
        // Deflate with a 32 KB window, packed at the quickest level.
        EXPECT_EQ(static_cast<unsigned char>(archive[4]), 0x78) << c.size;
        // 0x7801 is 30721, which is 31 × 991, so the pair also passes the zlib header check.
        EXPECT_EQ(static_cast<unsigned char>(archive[5]), 0x01) << c.size;
    }
}

// Both an existing archive and an existing restore target are overwritten, so both sides of
// replacement are checked here.
TEST_F(ArchiveTest, ArchiveOfTheSameNameIsReplaced) {
    put("Archive.zip", "an earlier copy of the same day");
    put("Korvex5.fdb", "the later copy");
    PackFile(path("Korvex5.fdb"), path("Archive.zip"));
    put("restored.fdb", "the database before the restore");
    UnpackFile(path("Archive.zip"), path("restored.fdb"));
    EXPECT_EQ(bytes("restored.fdb"), QByteArray("the later copy"));
}

// The archive still inflates correctly when extra bytes follow the end of the zlib stream.
TEST_F(ArchiveTest, BytesAfterTheStreamAreIgnored) {
    const QByteArray content = mixedData(5000);
    put("trailing.zip", packed(content) + "trailing bytes");
    UnpackFile(path("trailing.zip"), path("restored.fdb"));
    EXPECT_EQ(bytes("restored.fdb"), content);
}

// An archive made by Python's zlib module, kept in the fixtures so that the test needs no
// Python. It was made at the default level 6 with memLevel 9, a stream our packing never makes.
TEST_F(ArchiveTest, ArchiveOfAnotherWriterUnpacks) {
    // The macro gives the source tree, so the fixtures are found from any build folder. The
    // adjacent literals join into one path.
    const QString fixtures = QStringLiteral(KORVEX_SOURCE_DIR "/tests/fixtures/");
    QFile plain(fixtures + "python_zlib.txt");
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    UnpackFile(fixtures + "python_zlib.zip", path("python.txt"));
    EXPECT_EQ(bytes("python.txt"), plain.readAll());
}

class PythonArchiveTest : public ArchiveTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so a broken temporary folder stops the test before Python is
        // looked up.
        ArchiveTest::SetUp();
        python = QStandardPaths::findExecutable("python3");
        if (python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }
    // Runs a Python script with its arguments; true when it ended with exit code 0.
    bool run(const char* script, const QStringList& arguments) const {
        QProcess process;
        // With -c, the script's sys.argv[1] onwards are the arguments given here.
        process.start(python, QStringList{"-c", QString::fromUtf8(script)} + arguments);
        // A timeout returns false with no message of its own; the caller's ASSERT or EXPECT
        // reports it.
        if (!process.waitForFinished(60000))
            return false;
        // A crash or a non-zero exit adds Python's error output to the failure, which an assertion
        // inside the script produces.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ADD_FAILURE() << process.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    QString python;
};

TEST_F(PythonArchiveTest, ArchivesOfEveryLevelUnpack) {
    // The script writes a signed four-byte little-endian length, then zlib.compress of the data at
    // the level given as the third argument.
    const char* script = "import sys, struct, zlib\n"
                         "data = open(sys.argv[1], 'rb').read()\n"
                         "out = open(sys.argv[2], 'wb')\n"
                         "out.write(struct.pack('<i', len(data)))\n"
                         "out.write(zlib.compress(data, int(sys.argv[3])))\n";
    const QByteArray content = mixedData(300 * 1024);
    put("plain.bin", content);
    // Level 0 writes stored blocks, 6 is zlib's default and 9 its slowest. These are streams of
    // other writers that UnpackFile must still read.
    for (int level : {0, 1, 6, 9}) {
        // Each failure message names the level it came from.
        SCOPED_TRACE(level);
        ASSERT_TRUE(run(script, {path("plain.bin"), path("python.zip"), QString::number(level)}));
        UnpackFile(path("python.zip"), path("restored.bin"));
        EXPECT_EQ(bytes("restored.bin"), content);
    }
}

TEST_F(PythonArchiveTest, OurArchiveUnpacksInPython) {
    // Python checks both that the header length equals the inflated length and that the inflated
    // bytes equal the source.
    const char* script = "import sys, struct, zlib\n"
                         "raw = open(sys.argv[1], 'rb').read()\n"
                         "(length,) = struct.unpack('<i', raw[:4])\n"
                         "data = zlib.decompress(raw[4:])\n"
                         "assert len(data) == length, (len(data), length)\n"
                         "assert data == open(sys.argv[2], 'rb').read()\n";
    // Two whole pieces plus 700 KB, so the stream crosses piece boundaries and ends in the middle
    // of a piece.
    put("plain.bin", mixedData(2 * Piece + 700 * 1024));
    PackFile(path("plain.bin"), path("ours.zip"));
    EXPECT_TRUE(run(script, {path("ours.zip"), path("plain.bin")}));
}

struct DamageCase {
    const char* name;
    // Takes a good archive and returns the damaged bytes to be written as bad.zip.
    QByteArray (*damage)(QByteArray good);
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes the length into the first four bytes as little-endian two's complement; -1 becomes FF FF
// FF FF.
QByteArray withLength(QByteArray archive, qint32 length) {
    for (int i = 0; i < 4; ++i)
        archive[i] = static_cast<char>((static_cast<quint32>(length) >> (8 * i)) & 0xFF);
    return archive;
}

// Reads the first four bytes back as a little-endian signed length, the inverse of withLength.
qint32 lengthOf(const QByteArray& archive) {
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<quint32>(static_cast<unsigned char>(archive[i])) << (8 * i);
    return static_cast<qint32>(bits);
}

class DamagedArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Every damage is applied to the archive of the same 100000 bytes of mixed data.
        put("bad.zip", GetParam().damage(packed(mixedData(100000))));
    }
};

TEST_P(DamagedArchiveTest, IsAnErrorAndCreatesNoTarget) {
    const QStringList before = entries();
    // The target does not exist before the call, so any file named Korvex5.fdb afterwards would be
    // a leftover.
    EXPECT_THROW(UnpackFile(path("bad.zip"), path("Korvex5.fdb")), ArchiveError);
    // Neither the target nor a temporary file beside it is left behind.
    EXPECT_EQ(entries(), before);
}

// An existing target must keep its bytes after a failed restore. The error text must name the
// archive so that the clerk can tell which file is bad.
TEST_P(DamagedArchiveTest, IsAnErrorAndKeepsTheTarget) {
    put("Korvex5.fdb", "the database before the restore");
    try {
        UnpackFile(path("bad.zip"), path("Korvex5.fdb"));
        // Reached only when UnpackFile returns normally.
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains("bad.zip")) << error.what();
    }
    EXPECT_EQ(bytes("Korvex5.fdb"), QByteArray("the database before the restore"));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedArchiveTest,
    ::testing::Values(
        DamageCase{"EmptyFile", [](QByteArray) { return QByteArray(); }},
        DamageCase{"CutLength", [](QByteArray good) { return good.left(2); }},
        DamageCase{"OnlyLength", [](QByteArray good) { return good.left(4); }},
        DamageCase{"NegativeLength", [](QByteArray good) { return withLength(good, -1); }},
        DamageCase{"LengthTooLarge",
                   [](QByteArray good) { return withLength(good, lengthOf(good) + 1); }},
        DamageCase{"LengthTooSmall",
                   [](QByteArray good) { return withLength(good, lengthOf(good) - 1); }},
        DamageCase{"CutStream", [](QByteArray good) { return good.left(good.size() / 2); }},
        DamageCase{"CutChecksum", [](QByteArray good) { return good.chopped(1); }},
        DamageCase{"WrongChecksum",
                   [](QByteArray good) {
                       // The last byte belongs to the zlib stream's Adler-32 trailer, so flipping
                       // its low bit leaves the data intact but the checksum wrong.
                       good[good.size() - 1] = static_cast<char>(good[good.size() - 1] ^ 1);
                       return good;
                   }},
        DamageCase{"ChangedByteInside",
                   [](QByteArray good) {
                       // The middle byte of an archive of 100000 bytes lies inside the compressed
                       // data, so the inflated data or its checksum goes wrong.
                       good[good.size() / 2] = static_cast<char>(good[good.size() / 2] ^ 0x55);
                       return good;
                   }},
        DamageCase{"NoZlibStream",
                   [](QByteArray good) { return good.left(4) + "no zlib stream at all"; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Covers a missing source, a missing archive, and targets under a plain file that cannot become a
// folder. Only the one good pack may add an entry.
TEST_F(ArchiveTest, UnreadableSourceOrUnwritableTargetIsAnError) {
    put("Korvex5.fdb", "database");
    put("blocker", "a file where a folder should be");
    const QStringList before = entries();
    EXPECT_THROW(PackFile(path("missing.fdb"), path("out.zip")), ArchiveError);
    EXPECT_THROW(UnpackFile(path("missing.zip"), path("out.fdb")), ArchiveError);
    EXPECT_THROW(PackFile(path("Korvex5.fdb"), path("blocker/out.zip")), ArchiveError);
    PackFile(path("Korvex5.fdb"), path("good.zip"));
    EXPECT_THROW(UnpackFile(path("good.zip"), path("blocker/out.fdb")), ArchiveError);
    // Both lists are sorted before comparing, so the check does not depend on the order in which
    // entries are listed.
    QStringList expected = QStringList(before) << "good.zip";
    expected.sort();
    QStringList after = entries();
    after.sort();
    EXPECT_EQ(after, expected);
}

// The day's copy is replaced only by a complete one: a source that cannot be read, or that
// changes under the reader (cut short or grown by a program still writing it), leaves the
// earlier copy as it was and no temporary file beside it.
struct FailedPackCase {
    const char* name;
    // Prepares the source in the folder and returns what to do to it after the first piece is
    // read (nothing when empty).
    std::function<std::function<void(const QString& source)>(const QString& source)> prepare;
    // Matched as a substring of ArchiveError::message().
    const char* message; // a part of the error text
};

void PrintTo(const FailedPackCase& c, std::ostream* os) {
    *os << c.name;
}

// Three pieces, so reading goes on after the first progress report and the change made there is
// seen by the later reads.
constexpr qsizetype ThreePieces = 3 * Piece;

class FailedPackTest : public ArchiveTest, public ::testing::WithParamInterface<FailedPackCase> {};

using DuringRead = std::function<void(const QString& source)>;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions that
// return void.
DuringRead writeSource(const QString& source, const DuringRead& duringRead) {
    QFile f(source);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mixedData(ThreePieces));
    return duringRead;
}

TEST_P(FailedPackTest, KeepsTheEarlierArchive) {
    const FailedPackCase& c = GetParam();
    put("Archive.zip", "an earlier copy of the same day");
    // The source is prepared before the listing, so the listing taken next already contains it and
    // any extra file left by PackFile shows.
    const auto duringRead = c.prepare(path("Korvex5.fdb"));
    const QStringList before = entries();
    bool changed = false;
    try {
        PackFile(path("Korvex5.fdb"), path("Archive.zip"), [&](qint64, qint64) {
            // The flag makes the change happen once, at the first progress report, and never again
            // on later reports.
            if (duringRead && !changed) {
                changed = true;
                duringRead(path("Korvex5.fdb"));
            }
        });
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
    }
    // Whatever went wrong, the earlier archive keeps its exact bytes and no new entry is left
    // beside it.
    EXPECT_EQ(bytes("Archive.zip"), QByteArray("an earlier copy of the same day"));
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, FailedPackTest,
    ::testing::Values(FailedPackCase{"MissingSource", [](const QString&) { return DuringRead(); },
                                     "Korvex5.fdb"},
                      FailedPackCase{"SourceIsAFolder",
                                     [](const QString& source) {
                                         EXPECT_TRUE(QDir().mkdir(source));
                                         return DuringRead();
                                     },
                                     "Korvex5.fdb"},
                      FailedPackCase{"SourceCutShortWhileRead",
                                     [](const QString& source) {
                                         return writeSource(source, [](const QString& s) {
                                             // 300 KB is less than the one piece already read, so
                                             // the file is now shorter than what was read.
                                             EXPECT_TRUE(QFile::resize(s, 300 * 1024));
                                         });
                                     },
                                     "изменился во время архивации"},
                      FailedPackCase{"SourceEmptiedWhileRead",
                                     [](const QString& source) {
                                         return writeSource(source, [](const QString& s) {
                                             EXPECT_TRUE(QFile::resize(s, 0));
                                         });
                                     },
                                     "изменился во время архивации"},
                      FailedPackCase{"SourceGrownWhileRead",
                                     [](const QString& source) {
                                         return writeSource(source, [](const QString& s) {
                                             // Appending makes the file longer than the size it
                                             // had when packing began.
                                             QFile f(s);
                                             EXPECT_TRUE(f.open(QIODevice::Append));
                                             f.write(mixedData(100 * 1024));
                                         });
                                     },
                                     "изменился во время архивации"}),
    [](const ::testing::TestParamInfo<FailedPackCase>& info) { return info.param.name; });

// The length field holds at most 2^31 - 1. A bigger file is refused at once, before a byte of
// it is read, so the test needs no gigabytes: a sparse file has the size without the blocks.
TEST_F(ArchiveTest, FileOfTwoGibibytesOrMoreIsRefusedBeforeReading) {
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "sparse files are checked with stat()";
#else
    // 2^31 is one past the largest length the field can hold. 2^32 + 5 would wrap to 5 in a 32-bit
    // length, so it checks that the size is not truncated before the comparison.
    for (qint64 size : {qint64(1) << 31, (qint64(1) << 32) + 5}) {
        SCOPED_TRACE(size);
        {
            QFile big(path("big.fdb"));
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            ASSERT_TRUE(big.resize(size));
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path("big.fdb")).constData(), &info), 0);
        // st_blocks counts 512-byte units. More than 1 MiB allocated means the file is not sparse,
        // and the test is skipped instead of writing gigabytes.
        if (static_cast<qint64>(info.st_blocks) * 512 > 1024 * 1024)
            GTEST_SKIP() << "this file system makes no sparse files";

        qint64 read = 0;
        try {
            // read stays 0 when the progress callback is never called or reports nothing done.
            PackFile(path("big.fdb"), path("big.zip"), [&](qint64 done, qint64) { read = done; });
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains("2 ГБ")) << error.what();
        }
        EXPECT_EQ(read, 0) << "the file was read before it was refused";
        // A refused file leaves no archive behind.
        EXPECT_FALSE(QFile::exists(path("big.zip")));
        // Removing the file lets the next size start from a fresh one.
        ASSERT_TRUE(QFile::remove(path("big.fdb")));
    }
#endif
}

} // namespace
