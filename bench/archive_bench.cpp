// The daily archive of the database (100 000 goods of the catalogue, about 650 MB;
// KORVEX_BENCH_GOODS=1000000 for the million, about 1.35 GB) against the bare work of packing the
// same file: read it, deflate it at the archive's level, write the archive to disk. With
// KORVEX_BENCH_OLD_ARCHIVE=1 also the way the archive was taken before, bare: a full copy of the
// file, then deflate at level 9 (minutes at the million).
//
// The archive is taken of a copy of the cached database in a folder of its own (the backup mode
// writes into the file's header), over a connection of its own as at the start of the program.

#include "bench_database.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

QString folder;   // holds Korvex5.fdb, the archive's source
QString database; // folder + "/Korvex5.fdb"

double CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// `source` deflated at `level` into `target`, in 4 MB pieces, flushed to the disk.
qint64 DeflateFile(const QString& source, const QString& target, int level) {
    FILE* in = std::fopen(QFile::encodeName(source).constData(), "rb");
    FILE* out = std::fopen(QFile::encodeName(target).constData(), "wb");
    if (!in || !out)
        throw std::runtime_error("cannot open the files");
    constexpr size_t piece = 4 * 1024 * 1024;
    std::vector<unsigned char> inBuf(piece), outBuf(piece);
    z_stream z{};
    deflateInit(&z, level);
    int flush = Z_NO_FLUSH;
    qint64 written = 0;
    do {
        const size_t got = std::fread(inBuf.data(), 1, piece, in);
        flush = got < piece ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = inBuf.data();
        z.avail_in = unsigned(got);
        do {
            z.next_out = outBuf.data();
            z.avail_out = unsigned(piece);
            deflate(&z, flush);
            const size_t have = piece - z.avail_out;
            written += qint64(std::fwrite(outBuf.data(), 1, have, out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    std::fclose(in);
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
    return written;
}

void CountCpu(benchmark::State& state, double cpu) {
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

void BM_ArchiveDatabase(benchmark::State& state) {
    QDir::setCurrent(folder);
    TDataModule11 dm;
    double cpu = 0;
    for (auto _ : state) {
        const double before = CpuSeconds();
        ArchiveDatabase(dm);
        cpu += CpuSeconds() - before;
        state.PauseTiming();
        const QStringList archives = QDir(QStringLiteral("Archive")).entryList(QDir::Files);
        if (archives.size() != 1)
            state.SkipWithError("no archive");
        else
            state.counters["archive_MB"] =
                double(QFile(QStringLiteral("Archive/") + archives[0]).size()) / 1048576.0;
        QDir(QStringLiteral("Archive")).removeRecursively();
        state.ResumeTiming();
    }
    CountCpu(state, cpu);
}

void BM_DeflateBare(benchmark::State& state) {
    const QString target = folder + QStringLiteral("/bare.zlib");
    double cpu = 0;
    for (auto _ : state) {
        const double before = CpuSeconds();
        state.counters["archive_MB"] = double(DeflateFile(database, target, 1)) / 1048576.0;
        cpu += CpuSeconds() - before;
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    CountCpu(state, cpu);
}

void BM_CopyThenDeflate9Bare(benchmark::State& state) {
    const QString copy = folder + QStringLiteral("/copy.fdb");
    const QString target = folder + QStringLiteral("/old.zlib");
    double cpu = 0;
    for (auto _ : state) {
        const double before = CpuSeconds();
        if (!QFile::copy(database, copy))
            state.SkipWithError("cannot copy");
        state.counters["archive_MB"] = double(DeflateFile(copy, target, 9)) / 1048576.0;
        cpu += CpuSeconds() - before;
        state.PauseTiming();
        QFile::remove(copy);
        QFile::remove(target);
        state.ResumeTiming();
    }
    CountCpu(state, cpu);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    const int goods = BenchDatabase::goodsToMeasure(100000);
    QTemporaryDir work;
    folder = work.path();
    database = folder + QStringLiteral("/Korvex5.fdb");
    {
        const BenchDatabase cached(goods, false, BenchDatabase::Cached{});
        if (!QFile::copy(cached.path(), database))
            throw std::runtime_error("cannot copy the cached database");
    }
    std::printf("%d goods, database file %.0f MB\n", goods,
                double(QFile(database).size()) / 1048576.0);
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_DeflateBare", BM_DeflateBare)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark("BM_ArchiveDatabase", BM_ArchiveDatabase)->Unit(ms)->Iterations(1);
    const bool old = qEnvironmentVariable("KORVEX_BENCH_OLD_ARCHIVE") == QLatin1String("1");
    if (old)
        benchmark::RegisterBenchmark("BM_CopyThenDeflate9Bare", BM_CopyThenDeflate9Bare)
            ->Unit(ms)
            ->Iterations(1)
            ->Repetitions(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthe archive against bare packing of the same file:\n");
    reporter.printRatio("BM_ArchiveDatabase", "BM_DeflateBare");
    if (old)
        reporter.printRatio("BM_ArchiveDatabase", "BM_CopyThenDeflate9Bare");
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    return 0;
}
