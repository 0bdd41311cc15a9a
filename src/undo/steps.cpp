/*
 * Records each user action on the league as a step that can be undone and redone. While a Step
 * lives, a watcher on the database collects the bytes of each changed record before and after, and
 * commit() stores them in the league file in the same transaction as the changes themselves. Undo
 * and redo share one path, apply(), which picks the step, reads its images and puts one side of
 * each in place of the other, provided the records are still as the step left them. Undone steps
 * are the newest ones, and a new step with changes discards them.
 */
#include "undo/steps.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "common/cp437.h"

namespace ludrix::undo {

// An empty before means the record was inserted, an empty after that it was deleted; with both
// filled it was updated.
struct Step::Image {
    std::string table;
    std::vector<uint8_t> before, after;
};

namespace {

// Every table of the league has this unique index: a record's number (a round's player,
// the configuration's record type), which finds the record again.
constexpr const char* kKeyIndex = "IdIndex";

// Only a commit with changes calls this, so a league without steps may lack the tables, and the
// readers ask hasTables() first.
void createTables(store::Database& db) {
    store::Query(db,
                 "CREATE TABLE IF NOT EXISTS Step ("
                 "Number INTEGER PRIMARY KEY, Caption TEXT NOT NULL, "
                 "Undone INTEGER NOT NULL CHECK (Undone IN (0, 1))) STRICT")
        .run();
    store::Query(db,
                 "CREATE TABLE IF NOT EXISTS StepRecord ("
                 "Step INTEGER NOT NULL, Place INTEGER NOT NULL, RecordTable TEXT NOT NULL, "
                 "BeforeImage BLOB, AfterImage BLOB, PRIMARY KEY (Step, Place)) STRICT")
        .run();
}

bool hasTables(store::Database& db) {
    store::Query q(
        db,
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Step' COLLATE NOCASE");
    return q.next() && q.integer(0) > 0;
}

// The steps from `number` on (the undone ones, which are the newest) or up to it (the
// oldest), with their records.
void dropSteps(store::Database& db, const char* comparison, long long number) {
    // The comparison is pasted into the SQL as text, so it must be an operator written in the
    // code, such as ">=" or "<=".
    const std::string c(comparison);
    store::Query(db, "DELETE FROM StepRecord WHERE Step " + c + " ?1").bind(1, number).run();
    store::Query(db, "DELETE FROM Step WHERE Number " + c + " ?1").bind(1, number).run();
}

// Covers both ways of having no answer: min() over no rows still returns a row, holding NULL,
// while a plain SELECT returns no row.
std::optional<long long> singleNumber(store::Database& db, const std::string& sql) {
    store::Query q(db, sql);
    if (!q.next() || q.isNull(0)) return std::nullopt;
    return q.integer(0);
}

struct Kept {
    long long number = 0;
    std::string caption;
};

// The step Undo takes back (the newest not undone) or Redo makes again (the oldest undone).
std::optional<Kept> nextStep(db::League& league, bool undo) {
    store::Database& db = league.database();
    if (!hasTables(db)) return std::nullopt;
    // With steps 1 to 3 kept, Undo takes 3, then 2; Redo then starts with 2. This keeps the undone
    // steps together at the newest end.
    store::Query q(db, undo ? "SELECT Number, Caption FROM Step WHERE Undone = 0 "
                              "ORDER BY Number DESC LIMIT 1"
                            : "SELECT Number, Caption FROM Step WHERE Undone = 1 "
                              "ORDER BY Number LIMIT 1");
    if (!q.next()) return std::nullopt;
    return Kept{q.integer(0), cp437::fromUtf8(q.text(1))};
}

// A step's records that cannot be what the program wrote (the file was edited): the step
// is refused as damaged.
struct Damaged {};
// A record not as the step left it: the step is refused.
struct ChangedSince {};

struct StoredImage {
    store::Table* table;
    std::vector<uint8_t> before, after;
};

// The name must match the layout's exactly; null tells readImages() that the step is damaged.
store::Table* tableNamed(db::League& league, std::string_view name) {
    for (store::Table* t : {&league.player.table(), &league.course.table(), &league.team.table(),
                            &league.round.table(), &league.config.table()}) {
        if (t->layout().table == name) return t;
    }
    return nullptr;
}

std::vector<StoredImage> readImages(db::League& league, long long number) {
    store::Query q(league.database(),
                   "SELECT RecordTable, BeforeImage, AfterImage FROM StepRecord WHERE Step = ?1 "
                   "ORDER BY Place");
    q.bind(1, number);
    std::vector<StoredImage> images;
    while (q.next()) {
        StoredImage image{tableNamed(league, q.text(0)), q.bytes(1), q.bytes(2)};
        if (!image.table) throw Damaged{};
        const auto length = static_cast<std::size_t>(image.table->layout().length);
        for (const auto* bytes : {&image.before, &image.after}) {
            // put() compares and writes whole records, so an image is either empty or exactly one
            // record long.
            if (!bytes->empty() && bytes->size() != length) throw Damaged{};
        }
        // With neither side there is no key to look the record up by.
        if (image.before.empty() && image.after.empty()) throw Damaged{};
        images.push_back(std::move(image));
    }
    return images;
}

// Puts the record `to` where the record `from` is (either may be none: an insert, a
// delete), after finding `from` there as it was, or, for none, no record of to's key.
void put(store::Table& t, std::span<const uint8_t> from, std::span<const uint8_t> to) {
    t.setIndex(kKeyIndex);
    t.seekKeyOf(from.empty() ? to : from);
    // Refuses both mismatches at once: a record already there where none should be (from empty,
    // key found), and a record gone that should be there (from filled, key not found).
    if (from.empty() != t.eof()) throw ChangedSince{};
    if (!from.empty()) {
        std::vector<uint8_t> now(from.size());
        t.retrieve(now);
        // The whole record is compared, so a later change to any field, not just the key, stops
        // the step instead of being overwritten.
        if (!std::equal(now.begin(), now.end(), from.begin())) throw ChangedSince{};
    }
    try {
        if (to.empty()) {
            t.remove();
        } else if (from.empty()) {
            t.insert(to);
        } else {
            t.update(to);
        }
    } catch (const store::DuplicateKey&) {  // another record took its name or number since
        throw ChangedSince{};
    }
}

// Puts back the index each table had, whatever way the undo or redo ends.
class IndexesKept {
public:
    // Only the index names are remembered, not the current records. put() switches each table it
    // touches to kKeyIndex, which callers would otherwise find left behind.
    explicit IndexesKept(db::League& league) {
        for (store::Table* t :
             {&league.player.table(), &league.course.table(), &league.team.table(),
              &league.round.table(), &league.config.table()}) {
            kept_.emplace_back(t, t->currentIndex());
        }
    }
    ~IndexesKept() {
        // An empty name means the table had no index set, so there is nothing to put back.
        for (auto& [table, index] : kept_) {
            if (!index.empty()) table->setIndex(index);
        }
    }
    IndexesKept(const IndexesKept&) = delete;
    IndexesKept& operator=(const IndexesKept&) = delete;

private:
    std::vector<std::pair<store::Table*, std::string>> kept_;
};

Outcome apply(db::League& league, bool undo) {
    const char* verb = undo ? "undo" : "redo";
    store::Database& db = league.database();
    // Declared before the transaction, so it is destroyed after it: the indexes are set back once
    // the transaction has ended.
    IndexesKept indexes(league);
    store::Transaction tx(db);
    const auto step = nextStep(league, undo);
    // This return and the two refusals below leave without commit(), so changes already put for
    // earlier images do not stay.
    if (!step) return {false, std::string("There is nothing to ") + verb + "."};
    const std::string what = std::string("Cannot ") + verb + " " + step->caption + ": ";
    bool settingsChanged = false;
    try {
        std::vector<StoredImage> images = readImages(league, step->number);
        // A step may touch one record twice: none to A, then A to B. Undo must go B to A, then A
        // to none; in stored order the first put() would look for A, find B and refuse.
        if (undo) std::reverse(images.begin(), images.end());
        for (const StoredImage& image : images) {
            const auto& from = undo ? image.after : image.before;
            const auto& to = undo ? image.before : image.after;
            put(*image.table, from, to);
            settingsChanged |= image.table == &league.config.table();
        }
    } catch (const ChangedSince&) {
        return {false, what +
                           "its records have been changed since by something other than the "
                           "steps (another program, or an edit of the file). Nothing was changed."};
    } catch (const Damaged&) {
        return {false, what + "its records in " + db::kDatabaseName +
                           " are damaged. Nothing was changed."};
    }
    // Only the mark changes. The images stay, and the same pair serves the opposite direction next
    // time.
    store::Query(db, "UPDATE Step SET Undone = ?1 WHERE Number = ?2")
        .bind(1, undo ? 1 : 0)
        .bind(2, step->number)
        .run();
    tx.commit();
    // The Config buffer holds the settings in use: those now stored.
    if (settingsChanged) league.loadConfig();
    return {true, (undo ? "Undone: " : "Redone: ") + step->caption};
}

}  // namespace

// If this throws, the destructor does not run, so the watcher of the step already under way stays
// in place.
Step::Step(db::League& league, std::string caption)
    : league_(league), caption_(std::move(caption)), tx_(league.database()) {
    store::Database& db = league.database();
    if (db.changesWatched()) throw std::logic_error("A step is already being taken");
    // The callback holds this, so the Step must stay at its address while watching. The spans own
    // nothing, hence the copies of their bytes.
    db.watchChanges([this](const store::Layout& table, std::span<const uint8_t> before,
                           std::span<const uint8_t> after) {
        images_.push_back(
            {table.table, {before.begin(), before.end()}, {after.begin(), after.end()}});
    });
}

// Without a commit() the collected images are simply dropped. The league may have been closed
// meanwhile, and then there is no database to stop watching.
Step::~Step() {
    if (league_.isOpen()) league_.database().watchChanges({});
}

void Step::commit() {
    store::Database& db = league_.database();
    // Watching ends first, so nothing written below can add to images_ while the loop walks it.
    db.watchChanges({});
    // An action that changed no record leaves no step, and the undone steps remain available to
    // Redo.
    if (!images_.empty()) {
        createTables(db);
        // Undone steps no longer fit once something new has happened. With steps 1 to 5 and 4 and
        // 5 undone, the minimum is 4, both go, and the new step becomes number 4.
        if (const auto redoable = singleNumber(db, "SELECT min(Number) FROM Step WHERE Undone = 1"))
            dropSteps(db, ">=", *redoable);
        store::Query(db, "INSERT INTO Step (Caption, Undone) VALUES (?1, 0)")
            .bind(1, cp437::toUtf8(caption_))
            .run();
        // SQLite numbers the row one above the largest present, so the maximum is the step just
        // inserted.
        const long long number = *singleNumber(db, "SELECT max(Number) FROM Step");
        store::Query record(db,
                            "INSERT INTO StepRecord (Step, Place, RecordTable, BeforeImage, "
                            "AfterImage) VALUES (?1, ?2, ?3, ?4, ?5)");
        long long place = 0;
        // Place counts from 1 in the order the changes happened, the order readImages() returns
        // them in.
        for (const Image& image : images_) {
            record.bind(1, number)
                .bind(2, ++place)
                .bind(3, image.table)
                .bindBytes(4, image.before)
                .bindBytes(5, image.after)
                .run();
        }
        // Skips the newest kStepsKept steps and takes the next one. If three were kept, steps 1 to
        // 5 would give 2, and 1 and 2 would go. With no more than the limit there is no such row
        // and nothing is dropped.
        if (const auto oldest =
                singleNumber(db, "SELECT Number FROM Step ORDER BY Number DESC LIMIT 1 OFFSET " +
                                     std::to_string(kStepsKept)))
            dropSteps(db, "<=", *oldest);
    }
    // The record changes and the step describing them are committed together, so neither is stored
    // without the other.
    tx_.commit();
}

// Trailing spaces of the name are cut: "Delete" with "Al  " gives "Delete Al". An empty or
// all-blank name gives the action alone, without a space after it.
std::string caption(std::string_view action, std::string_view name) {
    const auto end = name.find_last_not_of(' ');
    if (end == name.npos) return std::string(action);
    return std::string(action) + " " + std::string(name.substr(0, end + 1));
}

std::vector<StepInfo> listSteps(db::League& league) {
    store::Database& db = league.database();
    std::vector<StepInfo> steps;
    if (!hasTables(db)) return steps;
    // Newest first, so any undone steps head the list.
    store::Query q(db, "SELECT Caption, Undone FROM Step ORDER BY Number DESC");
    while (q.next()) steps.push_back({cp437::fromUtf8(q.text(0)), q.integer(1) != 0});
    return steps;
}

std::optional<std::string> nextUndo(db::League& league) {
    if (auto step = nextStep(league, true)) return std::move(step->caption);
    return std::nullopt;
}

std::optional<std::string> nextRedo(db::League& league) {
    if (auto step = nextStep(league, false)) return std::move(step->caption);
    return std::nullopt;
}

Outcome undoStep(db::League& league) {
    return apply(league, true);
}

Outcome redoStep(db::League& league) {
    return apply(league, false);
}

// Empties the tables but keeps them; the next step is then numbered from 1 again.
void clearSteps(db::League& league) {
    store::Database& db = league.database();
    if (!hasTables(db)) return;
    store::Query(db, "DELETE FROM StepRecord").run();
    store::Query(db, "DELETE FROM Step").run();
}

}  // namespace ludrix::undo
