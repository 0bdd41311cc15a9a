// A CSV file from outside: a roster to import. The reader either reads it or names the
// line it cannot read; whatever it reads is written back and read again unchanged; and
// the import into a league of two teams and a player either refuses records, adding no
// one, or adds exactly as many players as it says, each with a name the league can hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "exchange/csv.h"
#include "exchange/import_players.h"
#include "fuzz_support.h"
#include "platform/store.h"

namespace {

using namespace ludrix;

void roundTrip(std::string_view bytes) {
    std::vector<csv::Record> records;
    try {
        records = csv::parse(bytes);
    } catch (const csv::FormatError& e) {
        if (e.line() < 1) fuzz::fail("a format error without a line");
        return;
    }
    std::string written;
    int line = 1;
    for (const csv::Record& r : records) {
        if (r.line < line) fuzz::fail("records out of line order");
        line = r.line;
        written += csv::record(r.fields);
    }
    const std::vector<csv::Record> back = csv::parse(written);
    if (back.size() != records.size()) fuzz::fail("written records read back as another number");
    for (std::size_t i = 0; i < back.size(); ++i) {
        if (back[i].fields != records[i].fields) fuzz::fail("a written record reads back changed");
    }
}

// One league for the whole run; each import is undone by an enclosing transaction. The
// league's folder is current only while it is opened (SQLite keeps the file's full path),
// so that libFuzzer's own relative paths keep their meaning.
db::League& league() {
    static const std::filesystem::path start = std::filesystem::current_path();
    static fuzz::WorkDir dir;
    static std::unique_ptr<db::League> l = [] {
        auto made = std::make_unique<db::League>();
        made->openOrCreate();
        std::filesystem::current_path(start);
        for (int id : {1, 2}) {
            made->team.buf.ID = static_cast<int16_t>(id);
            made->team.buf.Name = "Team";
            made->team.insert();
        }
        made->player.buf.ID = 7;
        made->player.buf.Name = "Adams";
        made->player.insert();
        return made;
    }();
    return *l;
}

long long players(db::League& l) {
    return l.player.table().count();
}

void import(std::string_view bytes) {
    db::League& l = league();
    store::Transaction undo(l.database());
    const long long before = players(l);
    const ImportResult r = importPlayers(l, bytes);
    const long long added = players(l) - before;
    if (!r.refusals.empty() && (r.added != 0 || added != 0))
        fuzz::fail("players added although records were refused");
    if (r.refusals.empty() && added != r.added) fuzz::fail("the count of players added is wrong");
    for (const std::string& refusal : r.refusals) {
        if (!refusal.starts_with("Line ")) fuzz::fail("a refusal without its line: " + refusal);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    roundTrip(bytes);
    import(bytes);
    return 0;
}
