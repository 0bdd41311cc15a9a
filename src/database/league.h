// The league: the five tables of ludrix.mdb on their file numbers, and the five shared
// record buffers through which every window reads and writes them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/files.h"
#include "common/league_lock.h"
#include "database/records.h"
#include "platform/store.h"

namespace ludrix::db {

inline constexpr int kPlayerFile = 1, kCourseFile = 2, kTeamFile = 3, kRoundFile = 4,
                     kConfigFile = 5;
inline constexpr const char* kDatabaseName = "ludrix.mdb";
// The export's folder in the league folder.
inline constexpr const char* kExportFolder = "export";
// The temporary names a league file is built under beside ludrix.mdb (LeagueFileAside):
// a new league's and a restored one's.
inline constexpr const char* kNewFileSuffix = ".new";
inline constexpr const char* kRestoreFileSuffix = ".restore";

template <class R>
class TableOf;

// A walk of a table along an index (see store::Walk for where it begins, how it steps
// and ends). A walk of records retrieves each record into the table's shared buffer when
// it reaches it and gives the loop the buffer; the other walk gives the loop the table, on
// the record, to retrieve or not.
template <class R, bool kRetrieve>
class TableWalk {
public:
    using Given = std::conditional_t<kRetrieve, R, TableOf<R>>;

    class Iterator {
    public:
        using value_type = Given;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Given& operator*() const {
            if constexpr (kRetrieve) {
                return table_->buf;
            } else {
                return *table_;
            }
        }
        Iterator& operator++() {
            ++at_;
            reach();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t end) const { return at_ == end; }

    private:
        friend class TableWalk;
        Iterator(store::Walk::Iterator at, TableOf<R>* table) : at_(at), table_(table) { reach(); }
        void reach() {
            if constexpr (kRetrieve) {
                if (at_ != std::default_sentinel) table_->retrieve();
            }
        }
        store::Walk::Iterator at_;
        TableOf<R>* table_ = nullptr;
    };

    TableWalk(store::Walk walk, TableOf<R>& table) : walk_(std::move(walk)), table_(&table) {}
    Iterator begin() { return Iterator(walk_.begin(), table_); }
    std::default_sentinel_t end() const { return {}; }

private:
    store::Walk walk_;
    TableOf<R>* table_;
};

// A table and its shared buffer. Retrieve fills the buffer; update and insert write it.
template <class R>
class TableOf {
public:
    R buf;

    void setIndex(std::string_view name) { t().setIndex(name); }
    void seek(store::Compare c, std::initializer_list<store::Value> key) { t().seek(c, key); }
    void seekEqual(std::initializer_list<store::Value> key) {
        t().seek(store::Compare::Equal, key);
    }
    void moveFirst() { t().moveFirst(); }
    void moveLast() { t().moveLast(); }
    void moveNext() { t().moveNext(); }
    void movePrevious() { t().movePrevious(); }
    bool eof() const { return table_->eof(); }
    bool bof() const { return table_->bof(); }
    void retrieve() {
        t().retrieve(bytes_);
        unpack(bytes_, buf);
    }
    void update() {
        pack(buf, bytes_);
        t().update(bytes_);
    }
    void insert() {
        pack(buf, bytes_);
        t().insert(bytes_);
    }
    void remove() { t().remove(); }

    // Walks along the index (see TableWalk): records() from the first record or from the
    // seek (cmp, key), recordsBackward() from the last; walk() gives the table instead.
    TableWalk<R, true> records(std::string_view index) { return {t().walk(index), *this}; }
    TableWalk<R, true> records(std::string_view index, store::Compare cmp,
                               std::initializer_list<store::Value> key) {
        return {t().walk(index, cmp, key), *this};
    }
    TableWalk<R, true> recordsBackward(std::string_view index) {
        return {t().walkBackward(index), *this};
    }
    TableWalk<R, false> walk(std::string_view index) { return {t().walk(index), *this}; }
    TableWalk<R, false> walk(std::string_view index, store::Compare cmp,
                             std::initializer_list<store::Value> key) {
        return {t().walk(index, cmp, key), *this};
    }

    // The named fields of each record from `from` on into the buffer, whose other fields
    // keep their values, then `visit`: see store::Table::walkFields.
    void walkFields(const std::vector<store::Value>& from, const std::vector<std::string>& fields,
                    const std::function<bool()>& visit) {
        const FieldSubset<R> read(fields);
        pack(buf, bytes_);
        t().walkFields(from, fields, bytes_, [&] {
            read.unpack(bytes_, buf);
            return visit();
        });
    }
    store::Table& table() { return t(); }
    bool isOpen() const { return table_ != nullptr; }

    void bind(store::Table* table) { table_ = table; }

private:
    store::Table& t() {
        if (!table_) throw store::StoreError("The table is not open.");
        return *table_;
    }
    std::array<uint8_t, R::kLength> bytes_{};
    store::Table* table_ = nullptr;
};

// A league file built under a temporary name beside the league's own (ludrix.mdb.new,
// ludrix.mdb.restore) and renamed into place, so that the league file changes whole or not
// at all. A file left under the name from before is removed first; unless placed, the
// file, its journal and the record of its closed state are removed when this goes (placed,
// the record only).
class LeagueFileAside {
public:
    LeagueFileAside(std::string target, std::string_view suffix);
    ~LeagueFileAside();
    LeagueFileAside(const LeagueFileAside&) = delete;
    LeagueFileAside& operator=(const LeagueFileAside&) = delete;
    const std::string& path() const { return path_; }
    // Runs work(path()) and gives back what it gives; a failure is told of the league's
    // file, the temporary one being no concern of the user's.
    template <class Work>
    auto build(Work work) {
        try {
            return work(path_);
        } catch (const store::StoreError& e) {
            throw store::StoreError(files::namingTarget(e.what(), path_, target_));
        } catch (const FileError& e) {
            throw FileError(files::namingTarget(e.what(), path_, target_));
        }
    }
    // Renames the file over the target; throws FileError ("Cannot write ludrix.mdb: ...")
    // and leaves the target as it was when the rename fails.
    void place();

private:
    std::string target_, path_;
    bool placed_ = false;
};

class League {
public:
    // Reports a line for the main window ("Creating Ludrix DataBase...One Moment Please.").
    using Notice = std::function<void(const std::string&)>;

    League() = default;
    ~League();
    League(const League&) = delete;
    League& operator=(const League&) = delete;

    // Opens ludrix.mdb in the current directory, or creates it (with the notice first)
    // when it does not exist: tables opened in the order Player, Course, Team, Config,
    // Round, indexes created (in an existing file, only those it lacks), then the Config
    // record read, or inserted with the defaults when it is missing. A new file is made
    // whole beside its place and renamed into it, so that no start leaves an empty or
    // half-made file. Throws store::NotLeagueFile / store::StoreError; a damaged file
    // (empty, SQLite finds it inconsistent, a value of another type than its field, an
    // index not as the program makes it) throws store::DamagedFile before anything is
    // written, and the league stays closed. Other tables of the file are left as they
    // are. While it is open the file is locked (LeagueFileLock): LeagueBusy when another
    // open of it has the lock.
    void openOrCreate(const Notice& notice = {});
    // The same on the league file at `path` (":memory:": a league in memory only, for a
    // scratch league that must never touch the league folder).
    void openFile(const std::string& path);
    // After an open: the records holding a value too large for its field (read as the
    // nearest value that fits), one message each; empty for a sound league. Only a league
    // file of an older form can hold them (see needsUpgrade).
    const std::vector<std::string>& unfitValues() const;
    // True when the open league file is of an older form, made before the types and
    // ranges of its fields were in its schema (store::Database::openTable); upgrade()
    // rewrites it in the current form, in one transaction with `withIt`, keeping every
    // record and index (a value that did not fit is kept as read: the nearest that fits).
    // Write a backup set first (processing::bringUpToDate does both).
    bool needsUpgrade() const;
    void upgrade(const std::function<void()>& withIt = {});
    // Creates an empty league database (five tables, eight indexes, no records) at path.
    static void createEmpty(const std::string& path);

    // Removes the league files a stopped program left built aside (ludrix.mdb.new,
    // ludrix.mdb.restore, their journals and records of their closed state). Never throws.
    static void removeLeftovers();

    // Exit order: Player, Config, Team, Course; then the rest (Round) and the file.
    void close();
    bool isOpen() const;
    store::Database& database();

    // The lookups of one event, list fill or report share one read of the file while the
    // returned scope lives (store::ReadTransaction; writes end it first). beforeWait ends
    // the read before the program waits for the user (a message box, an input box, a
    // modal window); later lookups in the scope read anew.
    store::ReadTransaction reading() { return store::ReadTransaction(database()); }
    // For a window's event procedures (ui::Form::wrapEvents): each runs in its own reading()
    // (a procedure run while the league is closed runs as it is).
    std::function<void(const std::function<void()>&)> eachEventReads() {
        return [this](const std::function<void()>& procedure) {
            if (!isOpen()) return procedure();
            const auto read = reading();
            procedure();
        };
    }
    void beforeWait() {
        if (db_) db_->endRead();
    }

    // The league settings are the one Config record, key "X" (IDIndex). seekConfig selects
    // IDIndex and seeks it: true when there is one, current and not retrieved; false leaves
    // the buffer as it was. loadConfig also retrieves it into the Config buffer.
    bool seekConfig();
    bool loadConfig();
    // Writes the settings, with the key "X", as that record (updated, or inserted when there
    // is none), and the Config buffer takes them. Should the write fail, the buffer keeps
    // the settings it had, those on disk.
    void storeConfig(const ConfigRecord& settings);

    TableOf<PlayerRecord> player;
    TableOf<CourseRecord> course;
    TableOf<TeamRecord> team;
    TableOf<RoundRecord> round;
    TableOf<ConfigRecord> config;

private:
    void openTables();
    void open(const std::string& name, bool missing, const Notice& notice);
    std::optional<LeagueFileLock> fileLock_;  // while the file is open
    std::unique_ptr<store::Database> db_;
};

}  // namespace ludrix::db
