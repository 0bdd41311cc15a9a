// The table store against raw SQLite on the same league file: seeks by name and by
// number that find a record and that find none, and a walk of every player by name with
// each record retrieved; each once with every statement its own read, and once with the
// run in one read transaction (a store::ReadTransaction; BEGIN and COMMIT for the floor).
// The floor runs raw prepared statements that produce the same record bytes with the same
// text conversion; the store must stay within 1.3 times it.
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using bench::RawStatement;

constexpr double kBar = 1.3;
constexpr int kSeeks = 1000;

struct Fixture {
    testing::TempDir dir;
    db::League league;
    std::vector<std::string> names, missingNames;
    std::vector<long long> ids, missingIds;

    explicit Fixture(int players) {
        league.openOrCreate();
        bench::buildLeague(league, {players, 0});
        std::mt19937 rng(42);
        for (int i = 0; i < kSeeks; ++i) {
            const int id = static_cast<int>(rng() % players) + 1;
            names.push_back(bench::playerName(id));
            missingNames.push_back(bench::playerName(id) + "x");
            ids.push_back(id);
            missingIds.push_back(players + id);
        }
    }
};

using Record = std::vector<uint8_t>;

// The store's side: a seek, and the record's bytes when one was found.
struct StoreSide {
    store::Table& table;
    Record bytes;
    explicit StoreSide(store::Table& t) : table(t), bytes(t.layout().length) {}
    bool seek(const store::Value& key, Record* out) {
        table.seek(store::Compare::Equal, {key});
        if (table.eof()) return false;
        table.retrieve(bytes);
        if (out) *out = bytes;
        return true;
    }
};

// The floor's side: one prepared statement.
struct RawSide {
    const store::Layout& layout;
    RawStatement st;
    Record bytes;
    RawSide(const bench::RawDb& db, const store::Layout& l, const std::string& where)
        : layout(l),
          st(db, "SELECT " + bench::columnList(l) + " FROM \"" + l.table + "\" " + where),
          bytes(l.length) {}
    bool seek(const store::Value& key, Record* out) {
        if (auto* text = std::get_if<std::string>(&key)) {
            sqlite3_bind_text(st.get(), 1, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(st.get(), 1, std::get<long long>(key));
        }
        const bool found = st.step();
        if (found) bench::readRecord(st.get(), 0, layout, bytes.data());
        st.reset();
        if (found && out) *out = bytes;
        return found;
    }
};

template <class Side>
int seekAll(Side& side, const std::vector<store::Value>& keys, std::vector<Record>* out) {
    int found = 0;
    Record r;
    for (const auto& k : keys) {
        if (side.seek(k, out ? &r : nullptr)) {
            ++found;
            if (out) out->push_back(r);
        }
    }
    return found;
}

// The two sides agree on every record (and on which keys find none).
template <class A, class B>
void checkSame(A& a, B& b, const std::vector<store::Value>& keys, const std::string& what) {
    std::vector<Record> x, y;
    if (seekAll(a, keys, &x) != seekAll(b, keys, &y) || x != y) {
        throw std::runtime_error(what + ": the floor's records differ from the store's");
    }
}

template <class T>
std::vector<store::Value> values(const std::vector<T>& v) {
    return std::vector<store::Value>(v.begin(), v.end());
}

// Runs f, in one read transaction when `oneRead`.
void storeRun(Fixture& f, bool oneRead, const std::function<void()>& run) {
    std::optional<store::ReadTransaction> read;
    if (oneRead) read.emplace(f.league.database());
    run();
}
void rawRun(const bench::RawDb& raw, bool oneRead, const std::function<void()>& run) {
    if (oneRead) raw.exec("BEGIN");
    run();
    if (oneRead) raw.exec("COMMIT");
}
std::string named(const char* what, bool oneRead) {
    return std::string(what) + (oneRead ? ", one read" : "");
}

void benchSeeks(Fixture& f, const bench::RawDb& raw, bench::Results& results,
                const bench::Options& o, int players, bool oneRead) {
    store::Table& player = f.league.player.table();
    const auto& layout = player.layout();
    struct Case {
        const char* what;
        const char* index;
        const char* where;
        std::vector<store::Value> keys;
    };
    const Case cases[] = {
        {"store: seek by name, found", "NameIndex", "WHERE Name = ?1", values(f.names)},
        {"store: seek by name, none", "NameIndex", "WHERE Name = ?1", values(f.missingNames)},
        {"store: seek by number, found", "IdIndex", "WHERE ID = ?1", values(f.ids)},
        {"store: seek by number, none", "IdIndex", "WHERE ID = ?1", values(f.missingIds)},
    };
    for (const Case& c : cases) {
        player.setIndex(c.index);
        StoreSide ours(player);
        RawSide floor(raw, layout, c.where);
        checkSame(ours, floor, c.keys, c.what);
        const auto t = bench::timeBoth(
            o.repetitions, [&] { storeRun(f, oneRead, [&] { seekAll(ours, c.keys, nullptr); }); },
            [&] { rawRun(raw, oneRead, [&] { seekAll(floor, c.keys, nullptr); }); });
        results.add({named(c.what, oneRead), players, t, bench::Bar::Ratio, kBar,
                     double(c.keys.size())});
    }
}

// Every record by name, by the store's walk; the records' bytes summed so that no side
// skips the work.
long long walkStore(store::Table& t, Record& bytes) {
    long long sum = 0;
    for (store::Table& at : t.walk("NameIndex")) {
        at.retrieve(bytes);
        sum += bytes[3] + bytes[bytes.size() - 1];
    }
    return sum;
}

long long walkRaw(RawSide& raw, Record& bytes) {
    long long sum = 0;
    while (raw.st.step()) {
        bench::readRecord(raw.st.get(), 0, raw.layout, bytes.data());
        sum += bytes[3] + bytes[bytes.size() - 1];
    }
    raw.st.reset();
    return sum;
}

void benchWalk(Fixture& f, const bench::RawDb& raw, bench::Results& results,
               const bench::Options& o, int players, bool oneRead) {
    store::Table& player = f.league.player.table();
    RawSide floor(raw, player.layout(), "ORDER BY Name");
    Record a(player.layout().length), b(player.layout().length);
    if (walkStore(player, a) != walkRaw(floor, b) || a != b) {
        throw std::runtime_error("the walk: the floor's records differ from the store's");
    }
    long long sink = 0;
    const auto t = bench::timeBoth(
        o.repetitions, [&] { storeRun(f, oneRead, [&] { sink += walkStore(player, a); }); },
        [&] { rawRun(raw, oneRead, [&] { sink += walkRaw(floor, b); }); });
    if (sink == 0) throw std::runtime_error("the walk read nothing");
    results.add({named("store: walk by name", oneRead), players, t, bench::Bar::Ratio, kBar});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        for (int players : o.sizes) {
            Fixture f(players);
            bench::RawDb raw(db::kDatabaseName);
            for (bool oneRead : {false, true}) {
                benchSeeks(f, raw, results, o, players, oneRead);
                benchWalk(f, raw, results, o, players, oneRead);
            }
        }
        return results.finish();
    });
}
