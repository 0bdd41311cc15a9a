// A backup set from outside: it is read and listed, restored into a fresh league, and the
// restored league is processed and reported on. Each step either works or stops with an
// exception that the program shows as a message; the league stays open and usable.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "common/files.h"
#include "database/league.h"
#include "fuzz_support.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "processing/round_processor.h"
#include "reports/league_reports.h"

namespace {

using namespace ludrix;
using namespace ludrix::processing;

class Agreeing : public ProcessingDialogs {
public:
    void message(std::string_view) override {}
    bool confirm(std::string_view) override { return true; }
};

// Failures the program reports as messages are fine; anything else escapes and libFuzzer
// reports it as a crash.
template <class F>
bool attempt(F&& f) {
    try {
        f();
        return true;
    } catch (const FileError&) {
    } catch (const store::StoreError&) {
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    fuzz::WorkDir dir;
    dir.write(backupFileName(1), bytes);
    const bool parsed = parseBackupSet(bytes).has_value();
    listBackupStamps();
    (void)backupStamp(bytes.substr(0, kBackupHeaderLength));

    db::League league;
    league.openOrCreate();
    RestoreResult result = RestoreResult::Corrupted;
    if (!attempt([&] { result = restoreBackupSet(league, 1); })) return 0;
    if (!league.isOpen()) fuzz::fail("the league is closed after a restore");
    if (result == RestoreResult::Restored && !parsed)
        fuzz::fail("a set the reader refuses was restored");
    if (result != RestoreResult::Restored) return 0;

    Agreeing dialogs;
    attempt([&] { RoundProcessor(league, dialogs).run(); });
    attempt([&] { writeStats(league); });
    attempt([&] { writePlayers(league); });
    attempt([&] { writeTeams(league); });
    attempt([&] { writeHandicap(league); });
    return 0;
}
