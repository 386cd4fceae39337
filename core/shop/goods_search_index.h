#pragma once

#include "core/shop/goods_search_log.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class Database;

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

    // Goods rows in the index.
    qint64 goodsCount() const;

    // Most changed goods a catch-up reads instead of rebuilding.
    static constexpr int CatchUpLimit = 50000;

private:
    explicit GoodsSearchIndex(sqlite3* handle);
    void exec(const char* sql);
    bool apply(const std::vector<LoggedGoods>& logged, const SearchLogMark& mark,
               const std::function<void(qint64 done)>& progress, const std::atomic_bool* stop);
    QString meta(const char* key);

    sqlite3* db_;
};

// Where this workstation keeps the index of the database at `connectionString`.
QString GoodsSearchIndexFile(const QString& settingsFolder, const QString& connectionString);
