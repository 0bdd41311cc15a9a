// Makes the league seed of the league_file target: a new league in the current directory
// filled from the backup set given, left as ludrix.mdb.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "database/league.h"
#include "processing/backup_set.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_league BACKUP_SET\n");
        return 2;
    }
    try {
        std::filesystem::copy_file(argv[1], ludrix::processing::backupFileName(1),
                                   std::filesystem::copy_options::overwrite_existing);
        ludrix::db::League league;
        league.openOrCreate();
        if (ludrix::processing::restoreBackupSet(league, 1) !=
            ludrix::processing::RestoreResult::Restored) {
            std::fprintf(stderr, "the backup set is corrupted\n");
            return 1;
        }
        league.close();
        std::filesystem::remove(ludrix::processing::backupFileName(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
