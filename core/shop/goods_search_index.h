#pragma once

#include "core/shop/goods_search_log.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Database;
class GoodsSearchHits;

// A workstation's own index of the goods search: every trigram (three characters in a row) of
// the texts the search looks into, kept in a file beside the settings (SQLite's full-text index
// with its trigram tokenizer). It finds the few goods that can contain a text among a million in
// milliseconds; the search then asks the database for those goods only, with its own
// "CONTAINING" test, so what it shows is what the search shows without the index.
//
// The index is brought up to date before each use from the log of changed goods the database
// keeps (another workstation's change is found at its next search), and rebuilt when it is
// missing, of another database (a restore from an archive), or too far behind.
class GoodsSearchIndex {
public:
    ~GoodsSearchIndex();
    GoodsSearchIndex(const GoodsSearchIndex&) = delete;
    GoodsSearchIndex& operator=(const GoodsSearchIndex&) = delete;

    // The index in `file`, or nothing when there is none or it cannot be read (a rebuild then
    // writes it anew).
    static std::unique_ptr<GoodsSearchIndex> open(const QString& file);

    // Writes a complete index of `db` to `file`, through a file of its own renamed over `file`
    // at the end, so that a reader never meets half an index. `progress` hears of the rows done
    // out of all; `stop` set by another thread ends the work early (false, `file` untouched).
    // Throws DbError when the database fails, and std::runtime_error when the file cannot be
    // written.
    static bool build(Database& db, const QString& file,
                      const std::function<void(qint64 done, qint64 total)>& progress = {},
                      const std::atomic_bool* stop = nullptr);

    enum class CatchUp {
        Done,    // the index holds every change the log holds
        TooMany, // more changes than asked for wait: nothing read
        Rebuild, // of another database, or so far behind that rebuilding is quicker
        Stopped, // `stop` was set: nothing changed
    };
    // Reads the log of changed goods into the index, in one transaction of the index: when
    // more than `most` goods changed, nothing (TooMany), and beyond CatchUpLimit rebuilding is
    // quicker (Rebuild). `progress` and `stop` as for build().
    CatchUp catchUp(Database& db, int most,
                    const std::function<void(qint64 done, qint64 total)>& progress = {},
                    const std::atomic_bool* stop = nullptr);
    // The whole catch-up: false when the index must be rebuilt before use.
    bool catchUp(Database& db) { return catchUp(db, CatchUpLimit) == CatchUp::Done; }

    // The goods that may hold `upperText` (upper-cased by the engine) in a searched text, or
    // whose barcode is `barcode`, ordered as "order by upper(ZNAME)" orders them (ties by ID).
    // Nothing when `upperText` is blank.
    std::optional<std::vector<qint64>> candidates(const QString& upperText, const QString& barcode);
    // The same goods handed out a part at a time (see GoodsSearchHits); nothing for a blank text.
    std::unique_ptr<GoodsSearchHits> hits(const QString& upperText, const QString& barcode);

    // Goods rows in the index.
    qint64 goodsCount() const;

    // The goods columns whose keys the index keeps for a sort by a column title: the texts the
    // log of changed goods follows (stock counts and prices change without a note in it).
    static const QStringList& SortColumns();
    // Hands to `take` the key of `column` (one of SortColumns) of each of `ids` (ascending) the
    // index holds, in that order: the UTF-8 bytes of its text without the blanks at its end, or
    // a null `key` for NULL. False, and nothing handed, for a column the index does not keep.
    // Throws std::runtime_error when the index cannot be read.
    bool readSortKeys(const QString& column, const std::vector<qint64>& ids,
                      const std::function<void(qint64 id, const char* key, int size)>& take);

    // Most changed goods a catch-up reads instead of rebuilding.
    static constexpr int CatchUpLimit = 50000;

private:
    explicit GoodsSearchIndex(sqlite3* handle);
    void exec(const char* sql);
    bool apply(const std::vector<LoggedGoods>& logged, const SearchLogMark& mark,
               const std::function<void(qint64 done)>& progress, const std::atomic_bool* stop);
    QString meta(const char* key);
    // The sort keys of the goods a catch-up reads, read anew from the database and written in a
    // transaction of their own before the catch-up's (a key ahead of the log is only read again).
    void writeSortKeys(Database& db, const std::vector<LoggedGoods>& logged);

    sqlite3* db_;
};

// The goods an index names for one search, handed out in the search's order a part at a time:
// the first screen needs the first few dozen of them, not all of a hundred thousand. Each text
// of a goods row is looked at in the index itself, so what it hands out is (but for blanks
// around the text and letters the engine upper-cases otherwise) what the search finds; the
// search's own test still decides. It reads the index file through a connection of its own,
// held between parts by nothing but the last key handed out, so the index may be caught up
// meanwhile: a goods row moved past that key by a change comes once, at its new place.
class GoodsSearchHits {
public:
    ~GoodsSearchHits();
    GoodsSearchHits(const GoodsSearchHits&) = delete;
    GoodsSearchHits& operator=(const GoodsSearchHits&) = delete;

    // Appends the next goods IDs (about `most` of them) to `ids`, the list handed out so far;
    // false once the last of them is handed out. Throws std::runtime_error when the index
    // cannot be read.
    bool next(std::vector<qint64>& ids, size_t most);

private:
    friend class GoodsSearchIndex;
    GoodsSearchHits(sqlite3* handle, const QString& upperText, const QString& barcode);
    qint64 dataVersion();
    void readKeys(std::vector<qint64>& keys, qint64 after, qint64 last, size_t most);
    qint64 readShortText(std::vector<qint64>& keys, size_t most);

    sqlite3* db_;
    sqlite3_stmt* query_ = nullptr;
    bool trigrams_ = false;
    QString text_;
    std::vector<qint64> barcodeKeys_; // keys of the goods whose barcode is the text, in order
    qint64 after_;                    // the keys up to this one are handed out
    bool ended_ = false;
    qint64 version_ = 0; // of the index when the first part was read
    // The IDs handed out, once the index changed between parts (a row may then come twice).
    std::unique_ptr<std::unordered_set<qint64>> given_;
};

// Where this workstation keeps the index of the database at `connectionString`.
QString GoodsSearchIndexFile(const QString& settingsFolder, const QString& connectionString);
