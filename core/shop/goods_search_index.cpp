#include "goods_search_index.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/goods_index_lists.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_set>

namespace {

// Bumped whenever what the file holds changes: an index of another format is rebuilt.
const char* const Format = "5";

// Each goods row is indexed under a key that sorts as the search sorts: the place of its
// upper-cased name among all names in the high half, the ID in the low half. The full-text
// index gives its hits in key order, so the search's order costs nothing. Places are spread
// out so that a new name fits between its neighbours; when none is left, the index is rebuilt.
const char* const Tables =
    "create table meta(key text primary key, value text);"
    "create table names(namekey text primary key, place integer not null) without rowid;"
    "create table goods(id integer primary key, rowkey integer not null, barcode text);"
    "create index goods_barcode on goods(barcode);"
    "create table bodies(rowkey integer primary key, body text);"
    // The texts stay in `bodies`; the index holds only which goods hold each trigram (no
    // positions: a text is looked for as all of its trigrams, and the database confirms).
    "create virtual table fts using fts5(body, tokenize = 'trigram case_sensitive 1', "
    "detail = none, content = 'bodies', content_rowid = 'rowkey');"
    // Texts of one or two letters have no trigram: the rows are cut into blocks of neighbouring
    // keys, and each block notes every letter and pair of letters its texts hold, so that such a
    // search reads only the blocks that may hold its text (a pair found nowhere reads none). A
    // block holds the keys from its first one to the next block's first one.
    "create table blocks(firstkey integer primary key);"
    "create table grams(gram text not null, block integer not null, primary key(gram, block)) "
    "without rowid;"
    // The keys of a sort by a column title, a narrow table per column (sortkeys0 for the first
    // of SortColumns...) keyed by the goods ID, so that a search's goods find theirs in few pages.
    "create table sortkeys0(id integer primary key, key blob);"
    "create table sortkeys1(id integer primary key, key blob);"
    "create table sortkeys2(id integer primary key, key blob);"
    "create table sortkeys3(id integer primary key, key blob);"
    "create table sortkeys4(id integer primary key, key blob);"
    "create table sortkeys5(id integer primary key, key blob);"
    "create table sortkeys6(id integer primary key, key blob);";

// Rows of one block when the index is built (rows added later join the block of their key).
constexpr int BlockRows = 1024;

constexpr qint64 PlaceLimit = qint64(1) << 31; // places are below it; a NULL name has place 0

qint64 RowKey(qint64 place, qint64 id) {
    return (place << 32) | ((id + (qint64(1) << 31)) & 0xFFFFFFFF);
}

qint64 IdOfRowKey(qint64 key) {
    return (key & 0xFFFFFFFF) - (qint64(1) << 31);
}

// No room left between two names for a new one.
struct NoPlaceLeft : std::runtime_error {
    NoPlaceLeft() : std::runtime_error("no place left between goods names") {}
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const std::optional<QString>& text) {
        if (!text) {
            sqlite3_bind_null(stmt_, i);
            return;
        }
        const QByteArray utf8 = text->toUtf8();
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
        return false;
    }
    void run() {
        step();
        reset();
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    qint64 integer(int column) { return sqlite3_column_int64(stmt_, column); }
    sqlite3_stmt* handle() { return stmt_; }
    bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    QString text(int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "SQLite";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The temporary files of a build (the staging rows, sorts too large for memory: a few hundred MB
// for a million goods) are made in the index's own folder rather than the system's temporary one,
// which may be small, shared or kept in memory. SQLite has no temporary folder per connection, so
// the building connection opens its files through a thin layer over the system's one that names
// each temporary file in the folder its thread is building in. SQLite deletes such a file as soon
// as it is open, so nothing is left behind even when the program is killed mid-build.
struct BuildTempFolder {
    QByteArray folder;
    std::deque<QByteArray> names; // each must live until its file is closed
};
std::atomic<qint64> buildTempFiles{0}; // names are unique in the process
thread_local BuildTempFolder* buildTempFolder = nullptr;
sqlite3_vfs* systemVfs = nullptr;

int OpenInBuildFolder(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
    if (!name && buildTempFolder) {
        BuildTempFolder& temp = *buildTempFolder;
        QByteArray path = temp.folder + "/.index-temp-" +
                          QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                          QByteArray::number(buildTempFiles++);
        path.append('\0'); // a generated name ends in two zero bytes
        temp.names.push_back(path);
        name = temp.names.back().constData();
    }
    return systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
}

const char* BuildVfs() {
    static std::once_flag once;
    static sqlite3_vfs vfs;
    std::call_once(once, [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        vfs = *systemVfs;
        vfs.zName = "korvex-index-build";
        vfs.xOpen = OpenInBuildFolder;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}

// Sends the temporary files of this thread's SQLite work into `folder` while it lives.
class TempFilesIn {
public:
    explicit TempFilesIn(const QString& folder) {
        temp_.folder = QFile::encodeName(folder);
        buildTempFolder = &temp_;
    }
    ~TempFilesIn() { buildTempFolder = nullptr; }
    TempFilesIn(const TempFilesIn&) = delete;
    TempFilesIn& operator=(const TempFilesIn&) = delete;

private:
    BuildTempFolder temp_;
};

sqlite3* OpenFile(const QString& file, int flags, const char* vfs = nullptr) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, vfs) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "SQLite";
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

QString CreatedText(const SearchLogMark& mark) {
    return mark.created.toString(Qt::ISODateWithMs);
}

void SetMeta(sqlite3* db, const char* key, const QString& value) {
    Statement s(db, "insert or replace into meta(key, value) values (?, ?)");
    s.bind(1, std::optional<QString>(QString::fromUtf8(key)));
    s.bind(2, std::optional<QString>(value));
    s.run();
}

// Every letter and every pair of letters in a row of `body`, as UCS-4 codes: the first letter in
// the high half, the second in the low one (or, for a letter alone, a code no letter has).
constexpr quint64 NoSecondLetter = 0xFFFFFFFF;

void AddShortGrams(const QString& body, std::unordered_set<quint64>& grams) {
    const QList<uint> text = body.toUcs4();
    for (qsizetype i = 0; i < text.size(); ++i) {
        grams.insert(quint64(text[i]) << 32 | NoSecondLetter);
        if (i + 1 < text.size())
            grams.insert(quint64(text[i]) << 32 | text[i + 1]);
    }
}

QString ShortGramText(quint64 gram) {
    const char32_t letters[2] = {char32_t(gram >> 32), char32_t(gram & NoSecondLetter)};
    return QString::fromUcs4(letters, (gram & NoSecondLetter) == NoSecondLetter ? 1 : 2);
}

void WriteShortGrams(Statement& add, qint64 block, const std::unordered_set<quint64>& grams) {
    for (quint64 gram : grams) {
        add.bind(1, std::optional<QString>(ShortGramText(gram)));
        add.bind(2, block);
        add.run();
    }
}

// The blocks of the rows in key order, with the letters and pairs each holds.
void BuildShortGrams(sqlite3* db) {
    Statement rows(db, "select rowkey, body from bodies order by rowkey");
    Statement block(db, "insert into blocks(firstkey) values (?)");
    Statement add(db, "insert into grams(gram, block) values (?, ?)");
    std::unordered_set<quint64> grams;
    qint64 first = std::numeric_limits<qint64>::min(); // the first block takes every lower key
    int count = 0;
    while (rows.step()) {
        if (count == BlockRows) {
            block.bind(1, first);
            block.run();
            WriteShortGrams(add, first, grams);
            grams.clear();
            first = rows.integer(0);
            count = 0;
        }
        AddShortGrams(rows.text(1), grams);
        ++count;
    }
    block.bind(1, first);
    block.run();
    WriteShortGrams(add, first, grams);
}

const QStringList SortKeyColumns = {QStringLiteral("ZNAME"),      QStringLiteral("ZCODE"),
                                    QStringLiteral("ZBRAND"),     QStringLiteral("ZANALOGI"),
                                    QStringLiteral("ZAUTO"),      QStringLiteral("ZPRIMECHANIE"),
                                    QStringLiteral("ZSHTRIHCODE")};

// A statement `form` on the key table of the column at `column` of SortKeyColumns.
QByteArray SortKeySql(const char* form, qsizetype column) {
    return QByteArray(form).replace("sortkeys", "sortkeys" + QByteArray::number(column));
}

// The sort keys of a row "ID, <SortKeyColumns>" written over those the index holds.
class SortKeyWriter {
public:
    explicit SortKeyWriter(sqlite3* db) {
        for (qsizetype col = 0; col < SortKeyColumns.size(); ++col)
            put_.push_back(std::make_unique<Statement>(
                db, SortKeySql("insert or replace into sortkeys(id, key) values (?, ?)", col)
                        .constData()));
    }
    void write(const Row& row) {
        const qint64 id = row[0].toInt();
        for (size_t col = 0; col < put_.size(); ++col) {
            Statement& put = *put_[col];
            const Value& value = row[int(col) + 1];
            put.bind(1, id);
            if (value.isNull()) {
                put.bind(2, std::optional<QString>());
            } else {
                QString text = value.toText();
                while (text.endsWith(u' '))
                    text.chop(1);
                put.bind(2, std::optional<QString>(text));
            }
            put.run();
        }
    }

private:
    std::vector<std::unique_ptr<Statement>> put_;
};

// Every goods row's sort keys, read at the end of a build. Stopped by `stop`, it throws: the
// build must not end in an index without them.
void BuildSortKeys(sqlite3* out, Database& db, const std::atomic_bool* stop) {
    SortKeyWriter writer(out);
    Query q(db, QStringLiteral("select ID, %1 from MAINLIST").arg(SortKeyColumns.join(", ")));
    qint64 count = 0;
    for (q.open(); q.next();) {
        writer.write(q.row());
        if (++count % 4096 == 0 && stop && stop->load())
            throw std::runtime_error("the build was stopped");
    }
}

// "Every trigram of the text": each in quotes (a quote inside doubled), joined by AND.
QString TrigramQuery(const QList<uint>& text) {
    QSet<QString> seen;
    QString query;
    for (qsizetype i = 0; i + 3 <= text.size(); ++i) {
        const QString trigram = QString::fromUcs4(reinterpret_cast<const char32_t*>(&text[i]), 3);
        if (seen.contains(trigram))
            continue;
        seen.insert(trigram);
        if (!query.isEmpty())
            query += QStringLiteral(" AND ");
        query += '"' + QString(trigram).replace('"', QStringLiteral("\"\"")) + '"';
    }
    return query;
}

QString WithoutTrailingBlanks(QString text) {
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

} // namespace

GoodsSearchIndex::GoodsSearchIndex(sqlite3* handle) : db_(handle) {}

GoodsSearchIndex::~GoodsSearchIndex() {
    sqlite3_close(db_);
}

std::unique_ptr<GoodsSearchIndex> GoodsSearchIndex::open(const QString& file) {
    if (!QFile::exists(file))
        return nullptr;
    try {
        std::unique_ptr<GoodsSearchIndex> index(
            new GoodsSearchIndex(OpenFile(file, SQLITE_OPEN_READWRITE)));
        if (index->meta("format") != QLatin1String(Format))
            return nullptr;
        // Each search notes where the database stands: no wait for the disk on every one. A
        // note lost with the power only makes the next catch-up read more of the log.
        index->exec("pragma journal_mode = wal; pragma synchronous = normal;");
        return index;
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

bool GoodsSearchIndex::build(Database& db, const QString& file,
                             const std::function<void(qint64, qint64)>& progress,
                             const std::atomic_bool* stop) {
    // Every change after this reading is read again by the first catch-up.
    const SearchLogMark mark = ReadSearchLogMark(db);
    const qint64 total = CountGoods(db);
    // The rows read count for 70 %, sorting them into the index for the rest.
    const qint64 scale = std::max<qint64>(total, 1);
    auto report = [&](qint64 done) {
        if (progress)
            progress(done, scale);
    };
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString building = file + QStringLiteral(".building");
    QFile::remove(building);
    const TempFilesIn temporaries(QFileInfo(file).absolutePath()); // closed before it ends
    sqlite3* out = OpenFile(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, BuildVfs());
    // The long statements of the last steps end early too when asked to stop.
    if (stop)
        sqlite3_progress_handler(
            out, 100000,
            [](void* flag) { return static_cast<const std::atomic_bool*>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic_bool*>(stop));
    bool done = false;
    try {
        Exec(out, "pragma journal_mode = off; pragma synchronous = off; pragma temp_store = file;");
        Exec(out, Tables);
        Exec(out, "create temp table staging(id integer primary key, namekey text, barcode text, "
                  "body text)");
        Exec(out, "begin");
        {
            Statement staging(out, "insert into staging(id, namekey, barcode, body) values "
                                   "(?, ?, ?, ?)");
            qint64 count = 0;
            ReadAllSearchRows(db, [&](SearchRow&& row) {
                staging.bind(1, row.id);
                staging.bind(2, row.nameKey);
                staging.bind(3, row.barcode);
                staging.bind(4, std::optional<QString>(row.body));
                staging.run();
                if (++count % 4096 == 0) {
                    if (stop && stop->load())
                        return false;
                    report(std::min(count, total) * 7 / 10);
                }
                return true;
            });
        }
        if (!(stop && stop->load())) {
            // Names spread over the places; goods keyed by their name's place.
            Exec(out, "insert into names(namekey, place) select namekey, row_number() over "
                      "(order by namekey) from (select distinct namekey from staging where "
                      "namekey is not null)");
            qint64 names = 0;
            {
                Statement count(out, "select count(*) from names");
                if (count.step())
                    names = count.integer(0);
            }
            Statement spread(out, "update names set place = place * ?");
            spread.bind(1, std::max<qint64>(1, PlaceLimit / (names + 1)));
            spread.run();
            Exec(out, "insert into goods(id, rowkey, barcode) select s.id, (coalesce(n.place, 0) "
                      "<< 32) | ((s.id + 2147483648) & 4294967295), s.barcode from staging s "
                      "left join names n on n.namekey = s.namekey");
            report(total * 8 / 10);
            Exec(out, "insert into bodies(rowkey, body) select g.rowkey, s.body from goods g "
                      "join staging s on s.id = g.id order by g.rowkey");
            Exec(out, "drop table staging");
            report(total * 9 / 10);
            Exec(out, "insert into fts(fts) values ('rebuild')");
            BuildShortGrams(out);
            BuildSortKeys(out, db, stop);
            SetMeta(out, "format", QString::fromLatin1(Format));
            SetMeta(out, "created", CreatedText(mark));
            SetMeta(out, "oldest_active", QString::number(mark.oldestActive));
            SetMeta(out, "epoch", QString::number(mark.epoch));
            Exec(out, "commit");
            done = true;
            report(scale);
        }
    } catch (...) {
        sqlite3_close(out);
        QFile::remove(building);
        if (stop && stop->load())
            return false;
        throw;
    }
    sqlite3_close(out);
    if (!done) {
        QFile::remove(building);
        return false;
    }
    // The journal of the file replaced must not be read into the new one.
    for (const char* journal : {"-wal", "-shm"})
        QFile::remove(file + QLatin1String(journal));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(building).toStdString(),
                            QFile::encodeName(file).toStdString(), error);
    if (error) {
        QFile::remove(building);
        throw std::runtime_error(error.message());
    }
    return true;
}

GoodsSearchIndex::CatchUp
GoodsSearchIndex::catchUp(Database& db, int most,
                          const std::function<void(qint64, qint64)>& progress,
                          const std::atomic_bool* stop) {
    // The mark first: what the log holds of transactions older than its oldest active one is
    // complete when the log is read after it.
    const SearchLogMark mark = ReadSearchLogMark(db);
    if (meta("created") != CreatedText(mark))
        return CatchUp::Rebuild;
    if (meta("epoch") != QString::number(mark.epoch))
        return CatchUp::Rebuild;
    bool number = false;
    const qint64 from = meta("oldest_active").toLongLong(&number);
    if (!number)
        return CatchUp::Rebuild;
    // The log rows are counted first, through the index of the log: more rows than asked for may
    // still be fewer goods (one changed twice), which only the whole catch-up counts.
    qint64 total = CountSearchLogRows(db, from, most);
    if (total > most) {
        if (most < CatchUpLimit)
            return CatchUp::TooMany;
        total = qint64(LoggedGoodsSince(db, from, CatchUpLimit).size());
        if (total > CatchUpLimit)
            return CatchUp::Rebuild;
    }
    // Reading the rows counts for a quarter of the work, writing them (each row, then its old
    // and new texts in the full-text index) for the rest.
    const qint64 scale = std::max<qint64>(4 * total, 1);
    auto report = [&](qint64 done) {
        if (progress)
            progress(std::min(done, scale), scale);
    };
    std::vector<LoggedGoods> logged;
    logged.reserve(size_t(total));
    bool stopped = false;
    ReadLoggedGoods(db, from, [&](LoggedGoods&& goods) {
        logged.push_back(std::move(goods));
        if (logged.size() % 1024 == 0) {
            if (stop && stop->load()) {
                stopped = true;
                return false;
            }
            report(qint64(logged.size()));
        }
        return true;
    });
    if (stopped)
        return CatchUp::Stopped;
    if (SearchLogPrunedBelow(db) > from)
        return CatchUp::Rebuild;
    report(total);
    writeSortKeys(db, logged);
    try {
        if (!apply(
                logged, mark, [&](qint64 done) { report(total + done); }, stop))
            return CatchUp::Stopped;
    } catch (const NoPlaceLeft&) {
        return CatchUp::Rebuild;
    }
    report(scale);
    return CatchUp::Done;
}

namespace {

// The place of a name; a new name takes the middle of the gap between its neighbours. The
// statements are prepared once for a whole catch-up.
class NamePlaces {
public:
    explicit NamePlaces(sqlite3* db)
        : known_(db, "select place from names where namekey = ?"),
          // Places grow with the names, so a neighbour's place is that of the nearest name,
          // found along the key (max(place) would read every name on that side).
          before_(db, "select place from names where namekey < ? order by namekey desc limit 1"),
          after_(db, "select place from names where namekey > ? order by namekey limit 1"),
          add_(db, "insert into names(namekey, place) values (?, ?)") {}

    qint64 of(const std::optional<QString>& nameKey) {
        if (!nameKey)
            return 0;
        known_.bind(1, nameKey);
        const bool isKnown = known_.step();
        const qint64 place = isKnown ? known_.integer(0) : 0;
        known_.reset();
        if (isKnown)
            return place;
        before_.bind(1, nameKey);
        const qint64 low = before_.step() ? before_.integer(0) : 0; // none before: 0
        before_.reset();
        after_.bind(1, nameKey);
        qint64 high = PlaceLimit;
        if (after_.step())
            high = after_.integer(0);
        after_.reset();
        if (high - low < 2)
            throw NoPlaceLeft();
        const qint64 middle = low + (high - low) / 2;
        add_.bind(1, nameKey);
        add_.bind(2, middle);
        add_.run();
        return middle;
    }

private:
    Statement known_;
    Statement before_;
    Statement after_;
    Statement add_;
};

// The letters and pairs that the rows a catch-up writes bring to their blocks, gathered here and
// written at the end in the order of the table's key. A row keeps its block when its key stays
// near its old one (a changed note, a name that sorts next to the old one), and the block holds
// the old text's letters already: only those new to the row are added. Written row by row, as
// each text's every letter looked up in the whole table, this was most of a catch-up's work.
// The letters of a text deleted or changed stay with its block: the block is only read for nothing.
class NewShortGrams {
public:
    explicit NewShortGrams(sqlite3* db) {
        Statement blocks(db, "select firstkey from blocks order by firstkey");
        while (blocks.step())
            firstKeys_.push_back(blocks.integer(0));
    }

    // `body` written under `rowKey`; `oldKey` and `oldBody` what the row had, when it had one.
    void add(qint64 rowKey, const QString& body, std::optional<qint64> oldKey,
             const QString& oldBody) {
        const std::optional<qint64> block = blockOf(rowKey);
        if (!block)
            return; // none: the index is built with a block of the lowest key
        std::unordered_set<quint64> grams;
        AddShortGrams(body, grams);
        if (oldKey && blockOf(*oldKey) == block) {
            std::unordered_set<quint64> known;
            AddShortGrams(oldBody, known);
            std::erase_if(grams, [&](quint64 gram) { return known.count(gram) != 0; });
        }
        for (quint64 gram : grams)
            pending_.push_back({gram, *block});
    }

    void write(sqlite3* db) {
        // Letter by letter as the table orders its texts (a letter alone before its pairs).
        auto order = [](quint64 gram) {
            const quint64 second = gram & NoSecondLetter;
            return std::pair{gram >> 32, second == NoSecondLetter ? 0 : second + 1};
        };
        std::sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
            return std::pair{order(a.gram), a.block} < std::pair{order(b.gram), b.block};
        });
        pending_.erase(std::unique(pending_.begin(), pending_.end(),
                                   [](const Pending& a, const Pending& b) {
                                       return a.gram == b.gram && a.block == b.block;
                                   }),
                       pending_.end());
        Statement add(db, "insert or ignore into grams(gram, block) values (?, ?)");
        for (const Pending& entry : pending_) {
            add.bind(1, std::optional<QString>(ShortGramText(entry.gram)));
            add.bind(2, entry.block);
            add.run();
        }
        pending_.clear();
    }

private:
    // The first key of the block holding `rowKey`.
    std::optional<qint64> blockOf(qint64 rowKey) const {
        const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), rowKey);
        if (after == firstKeys_.begin())
            return std::nullopt;
        return *(after - 1);
    }

    struct Pending {
        quint64 gram;
        qint64 block;
    };
    std::vector<qint64> firstKeys_;
    std::vector<Pending> pending_;
};

} // namespace

bool GoodsSearchIndex::apply(const std::vector<LoggedGoods>& logged, const SearchLogMark& mark,
                             const std::function<void(qint64)>& progress,
                             const std::atomic_bool* stop) {
    if (logged.empty() && meta("oldest_active") == QString::number(mark.oldestActive))
        return true;
    // The full-text index takes its changes in the order of their keys: a key below the last one
    // written makes it write out everything it holds so far, which for changes in the order of
    // the goods IDs (keys are ordered by name first) meant once per row, the most of the work.
    // So the rows themselves are written first, and the full-text index's changes afterwards,
    // sorted by key, each key's removal before its addition.
    struct TextChange {
        qint64 rowKey;
        bool add;
        QString body;
    };
    std::vector<TextChange> changes;
    changes.reserve(logged.size() * 2);
    // Many changes touch pages all over the file: a larger page cache for them, given back after.
    exec("pragma cache_size = -65536");
    struct DefaultCache {
        sqlite3* db;
        ~DefaultCache() {
            sqlite3_exec(db, "pragma cache_size = -2000", nullptr, nullptr, nullptr);
        }
    } defaultCache{db_};
    qint64 done = 0;
    auto stopped = [&] {
        if (++done % 512 != 0)
            return false;
        if (stop && stop->load())
            return true;
        if (progress)
            progress(done);
        return false;
    };
    exec("begin");
    try {
        {
            Statement old(db_, "select g.rowkey, b.body from goods g join bodies b on b.rowkey = "
                               "g.rowkey where g.id = ?");
            Statement dropGoods(db_, "delete from goods where id = ?");
            Statement dropBody(db_, "delete from bodies where rowkey = ?");
            Statement goods(db_, "insert into goods(id, rowkey, barcode) values (?, ?, ?)");
            Statement bodies(db_, "insert into bodies(rowkey, body) values (?, ?)");
            NamePlaces places(db_);
            NewShortGrams shortGrams(db_);
            for (const LoggedGoods& item : logged) {
                old.bind(1, item.id);
                std::optional<qint64> oldKey;
                if (old.step()) {
                    oldKey = old.integer(0);
                    changes.push_back({*oldKey, false, old.text(1)});
                    old.reset();
                    dropBody.bind(1, *oldKey);
                    dropBody.run();
                    dropGoods.bind(1, item.id);
                    dropGoods.run();
                }
                old.reset();
                if (const std::optional<SearchRow>& row = item.row) {
                    const qint64 rowKey = RowKey(places.of(row->nameKey), row->id);
                    goods.bind(1, row->id);
                    goods.bind(2, rowKey);
                    goods.bind(3, row->barcode);
                    goods.run();
                    bodies.bind(1, rowKey);
                    bodies.bind(2, std::optional<QString>(row->body));
                    bodies.run();
                    shortGrams.add(rowKey, row->body, oldKey,
                                   oldKey ? changes.back().body : QString());
                    changes.push_back({rowKey, true, row->body});
                }
                if (stopped()) {
                    exec("rollback");
                    return false;
                }
            }
            shortGrams.write(db_);
        }
        std::sort(changes.begin(), changes.end(), [](const TextChange& a, const TextChange& b) {
            return a.rowKey != b.rowKey ? a.rowKey < b.rowKey : !a.add && b.add;
        });
        Statement unindex(db_, "insert into fts(fts, rowid, body) values ('delete', ?, ?)");
        Statement index(db_, "insert into fts(rowid, body) values (?, ?)");
        done = qint64(logged.size());
        for (const TextChange& change : changes) {
            Statement& statement = change.add ? index : unindex;
            statement.bind(1, change.rowKey);
            statement.bind(2, std::optional<QString>(change.body));
            statement.run();
            if (stopped()) {
                exec("rollback");
                return false;
            }
        }
        SetMeta(db_, "oldest_active", QString::number(mark.oldestActive));
        exec("commit");
    } catch (...) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

std::optional<std::vector<qint64>> GoodsSearchIndex::candidates(const QString& upperText,
                                                                const QString& barcode) {
    std::unique_ptr<GoodsSearchHits> found = hits(upperText, barcode);
    if (!found)
        return std::nullopt;
    std::vector<qint64> ids;
    while (found->next(ids, 65536)) {
    }
    return ids;
}

std::unique_ptr<GoodsSearchHits> GoodsSearchIndex::hits(const QString& upperText,
                                                        const QString& barcode) {
    if (upperText.trimmed().isEmpty())
        return nullptr;
    const char* file = sqlite3_db_filename(db_, "main");
    sqlite3* handle = OpenFile(QFile::decodeName(file), SQLITE_OPEN_READWRITE);
    try {
        return std::unique_ptr<GoodsSearchHits>(new GoodsSearchHits(handle, upperText, barcode));
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
}

GoodsSearchHits::GoodsSearchHits(sqlite3* handle, const QString& upperText, const QString& barcode)
    : db_(handle), after_(std::numeric_limits<qint64>::min()) {
    const QString trimmed = upperText.trimmed();
    const QList<uint> text = trimmed.toUcs4();
    // Hits come in key order, each text looked at in the index (a few hundred bytes a row).
    // With a trigram to look up, only rows holding all of the text's trigrams are looked at;
    // without one, the rows of the blocks holding the letter or pair.
    trigrams_ = text.size() >= 3;
    if (sqlite3_prepare_v2(db_,
                           trigrams_
                               ? "select rowid from fts where fts match :match and rowid > "
                                 ":after and instr(body, :text) > 0 order by rowid limit :most"
                               : "select rowkey from bodies where rowkey > :after and rowkey <= "
                                 ":last and instr(body, :text) > 0 order by rowkey limit :most",
                           -1, &query_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    auto bindText = [&](const char* name, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(query_, sqlite3_bind_parameter_index(query_, name), utf8.constData(),
                          int(utf8.size()), SQLITE_TRANSIENT);
    };
    if (trigrams_)
        bindText(":match", TrigramQuery(text));
    bindText(":text", trimmed);
    text_ = trimmed;
    Statement byBarcode(db_, "select rowkey from goods where barcode = ? order by rowkey");
    byBarcode.bind(1, std::optional<QString>(WithoutTrailingBlanks(barcode)));
    while (byBarcode.step())
        barcodeKeys_.push_back(byBarcode.integer(0));
    version_ = dataVersion();
}

GoodsSearchHits::~GoodsSearchHits() {
    sqlite3_finalize(query_);
    sqlite3_close(db_);
}

qint64 GoodsSearchHits::dataVersion() {
    Statement version(db_, "pragma data_version");
    return version.step() ? version.integer(0) : 0;
}

// The keys of the hits after `after` and up to `last`, at most `most` of them, appended to `keys`.
void GoodsSearchHits::readKeys(std::vector<qint64>& keys, qint64 after, qint64 last, size_t most) {
    sqlite3_bind_int64(query_, sqlite3_bind_parameter_index(query_, ":after"), after);
    if (!trigrams_)
        sqlite3_bind_int64(query_, sqlite3_bind_parameter_index(query_, ":last"), last);
    sqlite3_bind_int64(query_, sqlite3_bind_parameter_index(query_, ":most"), qint64(most));
    int rc;
    while ((rc = sqlite3_step(query_)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(query_, 0));
    // Reset, the statement holds no reading of the file between parts.
    sqlite3_reset(query_);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db_));
}

// The next hits of a text without a trigram, block by block of those holding it; the last key
// looked at (the largest there is once every block was read).
qint64 GoodsSearchHits::readShortText(std::vector<qint64>& keys, size_t most) {
    constexpr qint64 End = std::numeric_limits<qint64>::max();
    qint64 looked = after_;
    while (keys.size() < most && looked != End) {
        Statement current(db_, "select max(firstkey) from blocks where firstkey <= ?");
        current.bind(1, looked + 1);
        const qint64 from = current.step() && !current.isNull(0)
                                ? current.integer(0)
                                : std::numeric_limits<qint64>::min();
        Statement holding(db_, "select min(block) from grams where gram = ? and block >= ?");
        holding.bind(1, std::optional<QString>(text_));
        holding.bind(2, from);
        if (!holding.step() || holding.isNull(0))
            return End;
        const qint64 block = holding.integer(0);
        Statement next(db_, "select min(firstkey) from blocks where firstkey > ?");
        next.bind(1, block);
        const qint64 last = next.step() && !next.isNull(0) ? next.integer(0) - 1 : End;
        const size_t before = keys.size();
        const size_t left = most - before;
        readKeys(keys, block > looked ? block - 1 : looked, last, left);
        if (keys.size() - before == left)
            return keys.back();
        looked = last;
    }
    return looked;
}

bool GoodsSearchHits::next(std::vector<qint64>& ids, size_t most) {
    if (ended_)
        return false;
    most = std::max<size_t>(most, 1);
    std::vector<qint64> keys;
    keys.reserve(std::min<size_t>(most, 65536));
    qint64 upTo;
    if (trigrams_) {
        readKeys(keys, after_, 0, most);
        upTo = keys.size() < most ? std::numeric_limits<qint64>::max() : keys.back();
    } else {
        upTo = readShortText(keys, most);
    }
    ended_ = upTo == std::numeric_limits<qint64>::max();
    for (qint64 key : barcodeKeys_) {
        if (key <= after_ || key > upTo)
            continue;
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at == keys.end() || *at != key)
            keys.insert(at, key);
    }
    after_ = upTo;
    if (!given_ && dataVersion() != version_)
        given_ = std::make_unique<std::unordered_set<qint64>>(ids.begin(), ids.end());
    for (qint64 key : keys) {
        const qint64 id = IdOfRowKey(key);
        if (!given_ || given_->insert(id).second)
            ids.push_back(id);
    }
    return !ended_;
}

void GoodsSearchIndex::exec(const char* sql) {
    Exec(db_, sql);
}

QString GoodsSearchIndex::meta(const char* key) {
    Statement s(db_, "select value from meta where key = ?");
    s.bind(1, std::optional<QString>(QString::fromUtf8(key)));
    return s.step() ? s.text(0) : QString();
}

const QStringList& GoodsSearchIndex::SortColumns() {
    return SortKeyColumns;
}

void GoodsSearchIndex::writeSortKeys(Database& db, const std::vector<LoggedGoods>& logged) {
    if (logged.empty())
        return;
    std::vector<qint64> ids;
    ids.reserve(logged.size());
    for (const LoggedGoods& item : logged)
        ids.push_back(item.id);
    exec("begin");
    try {
        // The keys of every logged ID go, then those of the rows that are still there come back.
        for (qsizetype col = 0; col < SortKeyColumns.size(); ++col) {
            Statement drop(db_, SortKeySql("delete from sortkeys where id = ?", col).constData());
            for (qint64 id : ids) {
                drop.bind(1, id);
                drop.run();
            }
        }
        SortKeyWriter writer(db_);
        ReadGoodsByIds(db, ids, SortKeyColumns, [&](const Row& row) { writer.write(row); });
        exec("commit");
    } catch (...) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

bool GoodsSearchIndex::readSortKeys(
    const QString& column, const std::vector<qint64>& ids,
    const std::function<void(qint64 id, const char* key, int size)>& take) {
    const qsizetype col = SortKeyColumns.indexOf(column.toUpper());
    if (col < 0)
        return false;
    // One reading of the file for all of them, not one (with its file locks) per key.
    exec("begin");
    struct EndReading {
        sqlite3* db;
        ~EndReading() { sqlite3_exec(db, "commit", nullptr, nullptr, nullptr); }
    } endReading{db_};
    Statement key(db_, SortKeySql("select key from sortkeys where id = ?", col).constData());
    for (qint64 id : ids) {
        key.bind(1, id);
        if (key.step()) {
            sqlite3_stmt* row = key.handle();
            if (sqlite3_column_type(row, 0) == SQLITE_NULL)
                take(id, nullptr, 0);
            else
                take(id, static_cast<const char*>(sqlite3_column_blob(row, 0)),
                     sqlite3_column_bytes(row, 0));
        }
        key.reset();
    }
    return true;
}

qint64 GoodsSearchIndex::goodsCount() const {
    Statement s(db_, "select count(*) from goods");
    return s.step() ? s.integer(0) : 0;
}

QString GoodsSearchIndexFile(const QString& settingsFolder, const QString& connectionString) {
    const QByteArray hash =
        QCryptographicHash::hash(connectionString.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(settingsFolder)
        .filePath(QStringLiteral("search/goods-%1.index").arg(QString::fromLatin1(hash.left(16))));
}
