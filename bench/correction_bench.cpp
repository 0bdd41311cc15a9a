#include <cstdio>
#include <filesystem>
#include "bench/bench_support.h"
#include "common/files.h"
#include "history/replay.h"
#include "processing/backup_set.h"
#include "processing/round_processor.h"
#include "processing/run_core.h"
#include "processing/ledger_rows.h"
#include "testing/temp_dir.h"
using namespace ludrix;
struct Yes : processing::ProcessingDialogs {
    void message(std::string_view) override {}
    bool confirm(std::string_view) override { return true; }
};
class Given : public processing::BackupStep {
public:
    ledger::SetWritten save(db::League&, const processing::SetRecords&) override { return {1, "x", false}; }
};
int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        for (int players : o.sizes) {
            testing::TempDir dir;
            db::League league;
            league.openOrCreate();
            bench::buildLeague(league, {players, 400});
            Yes yes;
            double run = bench::secondsOf([&] { processing::RoundProcessor(league, yes).run(); });
            std::string bytes = files::readAll("1.buf");
            auto set = history::readSetLeague(bytes);
            db::League scratch;
            double load = bench::secondsOf([&] {
            scratch.openFile(":memory:");
            processing::loadBackupSet(scratch, *processing::parseBackupSet(bytes));
            });
            double core = 0, back = 0;
            for (int i = 0; i < 3; ++i) {
                store::Transaction tx(scratch.database());
                Given g;
                processing::LedgerRows rows;
                processing::RunObserver* obs[] = {&rows};
                core = bench::secondsOf([&] { processing::runCore(scratch, yes, g, obs); });
                back = bench::secondsOf([&] { processing::readSetRecords(scratch); });
            }
            std::printf("%d: run %.3f load %.3f core %.3f readback %.3f\n", players, run, load, core, back);
        }
        return 0;
    });
}
