#include "processing/backup_set.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/files.h"
#include "testing/faulty_file_system.h"
#include "testing/older_league.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"
#include "undo/steps.h"

namespace ludrix::processing {
namespace {

using testing::makePlayer;
using testing::makeRound;
using testing::makeTeam;

// Takes the month from 1 and the full year, and converts both to what std::tm holds: December 2026
// becomes tm_mon 11 and tm_year 126. The weekday and day of the year stay 0.
std::tm at(int month, int day, int year, int hour, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Pins the process-wide clock until the end of the scope, so it has to be a named variable. The
// destructor goes back to the unpinned clock, not to an earlier pinned time, so when two overlap,
// the end of either one unpins it.
struct FixedClock {
    explicit FixedClock(std::tm t) { clock::setFixed(t); }
    ~FixedClock() { clock::setFixed(std::nullopt); }
};

// A set of n with the given header and enough records to be listed.
void writeSet(const testing::TempDir& dir, int n, const std::string& header,
              std::size_t size = 400) {
    // The order of the two resizes matters: blanks fill the header area first, then the X bytes
    // stand for records. The X bytes are no valid records, so these sets serve for numbering,
    // listing and finding, not for restoring.
    std::string bytes = header;
    bytes.resize(kBackupHeaderLength, ' ');
    bytes.resize(size, 'X');
    dir.write(backupFileName(n), bytes);
}

// The text that follows the point in a header, with its leading blank and the two blanks before
// "Time:". Stamps are compared as whole strings, so these blanks count.
std::string stampOf(const char* date, const char* time) {
    return std::string(" Date:") + date + "  Time:" + time;
}

// The bytes of one record as a set stores them. The string gets its full length first because pack
// writes into the span and cannot grow it.
template <class R>
std::string packed(const R& r) {
    std::string s(R::kLength, '\0');
    db::pack(r, std::span<uint8_t>(reinterpret_cast<uint8_t*>(s.data()), s.size()));
    return s;
}

TEST(BackupHeader, TextAndStamp) {
    EXPECT_EQ(backupHeader(3, "12-22-2026", "19:30:00"), " 3. Date:12-22-2026  Time:19:30:00");
    // " 3." is 3 characters, the date part 16 and the time part 15, which makes 34; a second digit
    // in the number makes it 35.
    EXPECT_EQ(backupHeader(3, "12-22-2026", "19:30:00").size(), 34u);
    EXPECT_EQ(backupHeader(10, "12-22-2026", "19:30:00").size(), 35u);
    // The blanks that pad a header are not part of the stamp.
    EXPECT_EQ(backupStamp(backupHeader(10, "12-22-2026", "19:30:00") + "   "),
              stampOf("12-22-2026", "19:30:00"));
    EXPECT_EQ(backupStamp("no point here"), std::nullopt);
}

TEST(BackupSet, TheFirstSetHoldsEveryRecordInOrder) {
    testing::TempDir dir;
    FixedClock fixed(at(12, 22, 2026, 19, 30));
    testing::LeagueFiles f;
    // Players and teams are added in descending number below, so a set written in the order of
    // adding would not match.
    const auto p2 = makePlayer(2, "Zed", 1, 5, 5), p1 = makePlayer(1, "Amy", 2, 7, 7);
    const auto t1 = makeTeam(1, "One", 3), t2 = makeTeam(2, "Two");
    const auto c = testing::parFourCourse();
    const auto r = makeRound(1, 2, 1, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4});
    f.add(p2);
    f.add(t2);
    f.add(p1);
    f.add(c);
    f.add(t1);
    f.add(r);
    EXPECT_EQ(writeBackupSet(f.league), 1);
    std::string expected = " 1. Date:12-22-2026  Time:19:30:00";
    expected.resize(100, ' ');
    // The order of a set is players, teams, courses, rounds and last the settings, with players
    // and teams ascending by number.
    expected += packed(p1) + packed(p2) + packed(t1) + packed(t2) + packed(c) + packed(r) +
                packed(db::ConfigRecord{});
    EXPECT_EQ(dir.read("1.buf"), expected);
    // Writing the set has to leave the player table on this index, whatever order it walked the
    // records in.
    EXPECT_EQ(f.league.player.table().currentIndex(), "IdIndex");
}

// An older league file is saved in a set as it reads, then upgraded; one of the current
// form is left alone. A set that cannot be written keeps the file as it was.
TEST(BringUpToDate, AnOlderLeagueIsSavedInABackupSetFirst) {
    testing::TempDir dir;
    FixedClock fixed(at(12, 22, 2026, 19, 30));
    testing::createOlderLeagueFile();
    const auto p1 = makePlayer(1, "Amy", 2, 7, 7);
    const auto t2 = makeTeam(2, "Two", 11.5);
    {
        testing::LeagueFiles f;
        f.add(p1);
        f.add(t2);
    }
    std::filesystem::create_directory("1.buf");  // in the way of the set
    db::League league;
    league.openOrCreate();
    ASSERT_TRUE(league.needsUpgrade());
    EXPECT_THROW(bringUpToDate(league), FileError);
    EXPECT_TRUE(league.needsUpgrade());
    std::filesystem::remove("1.buf");
    EXPECT_TRUE(ledger::sets(league.database()).empty());
    EXPECT_EQ(bringUpToDate(league), 1);
    EXPECT_FALSE(league.needsUpgrade());
    // Restore Files names it as the set taken before the migration.
    const auto known = ledger::sets(league.database());
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].number, 1);
    EXPECT_EQ(known[0].stamp, " Date:12-22-2026  Time:19:30:00");
    EXPECT_EQ(known[0].purpose, ledger::SetPurpose::Migration);
    std::string expected = " 1. Date:12-22-2026  Time:19:30:00";
    expected.resize(100, ' ');
    EXPECT_EQ(dir.read("1.buf"), expected + packed(p1) + packed(t2) + packed(db::ConfigRecord{}));
    EXPECT_EQ(bringUpToDate(league), 0);
    EXPECT_FALSE(files::exists("2.buf"));
    const std::string amy = packed(p1);
    EXPECT_EQ(testing::tableBytes(league.player.table()),
              std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(amy.begin(), amy.end())});
}

TEST(BackupSet, AnEmptyLeagueHoldsOnlyTheSettingsAndIsNotListed) {
    testing::TempDir dir;
    testing::LeagueFiles f;
    EXPECT_EQ(writeBackupSet(f.league), 1);
    // 100 bytes of header and 67 of settings. That is below the size from which a set is listed,
    // though the file exists and takes up a number.
    EXPECT_EQ(dir.read("1.buf").size(), 167u);
    EXPECT_TRUE(listBackupStamps().empty());
}

TEST(BackupSet, WhichNumberTheNextSetGets) {
    struct Case {
        const char* what;
        std::vector<std::string> headers;  // sets 1, 2, ...
        int keep;
        int expected;
    };
    // The three stamps differ in the day alone, so a is the smallest and c the largest. All say "
    // 1." whichever set they are written to: the number comes from the file name, and the text
    // before the point is not compared. With {c, b, a, c} and 4 kept, a lies in set 3, so 3 is
    // expected.
    const std::string a = " 1. Date:12-20-2026  Time:10:00:00";
    const std::string b = " 1. Date:12-21-2026  Time:10:00:00";
    const std::string c = " 1. Date:12-22-2026  Time:10:00:00";
    const Case cases[] = {
        {"no sets", {}, 10, 1},
        {"fewer than kept", {b, c}, 10, 3},
        {"as many as kept: the smallest stamp", {c, b, a, c}, 4, 3},
        {"more than kept: still one set replaced", {c, b, a, c}, 2, 3},
        {"equal stamps: the lower number", {c, a, b, a}, 4, 2},
        {"a header without a point is never replaced", {c, "no stamp", b}, 3, 3},
        {"no header has a point: a new number", {"none", "none"}, 1, 3},
        {"character order: the month before the year",
         {" 1. Date:12-31-2025  Time:10:00:00", " 2. Date:01-01-2026  Time:10:00:00"},
         2,
         2},
        // The scan compares the text after "." in the first 36 bytes: set 10's header is
        // one character longer, so its text ends one blank earlier and is the smaller.
        {"equal stamps under one and two digits",
         {c, c, c, c, c, c, c, c, c, " 10. Date:12-22-2026  Time:10:00:00"},
         10,
         10},
        {"equal stamps, the two-digit one first",
         {" 1. Date:12-23-2026  Time:10:00:00", c, c, c, c, c, c, c, c,
          " 10. Date:12-22-2026  Time:10:00:00", " 11. Date:12-22-2026  Time:10:00:00"},
         11,
         10},
        // Only the first 36 bytes count: a difference after them does not.
        {"text after the first 36 bytes",
         {" 1. Date:12-22-2026  Time:10:00:00  zzzz", " 2. Date:12-22-2026  Time:10:00:00  aaaa"},
         2,
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new directory for each case, since sets left by the previous one would change the
        // count.
        testing::TempDir dir;
        for (std::size_t i = 0; i < k.headers.size(); ++i) {
            writeSet(dir, static_cast<int>(i) + 1, k.headers[i]);
        }
        EXPECT_EQ(nextBackupNumber(k.keep), k.expected);
    }
}

TEST(BackupSet, TheEleventhRunReplacesTheOldest) {
    testing::TempDir dir;
    testing::LeagueFiles f;
    // Runs 1 to 10 are dated December 2 to 11 and each gets a new number. These sets hold just the
    // settings and are too short to be listed, yet they count here.
    for (int run = 1; run <= 10; ++run) {
        FixedClock fixed(at(12, 1 + run, 2026, 19));
        EXPECT_EQ(writeBackupSet(f.league), run);
    }
    FixedClock fixed(at(12, 30, 2026, 19));
    EXPECT_EQ(writeBackupSet(f.league), 1);
    EXPECT_FALSE(files::exists("11.buf"));
    // The header's 34 characters and the first padding blank, which shows that the new date
    // replaced the old one.
    EXPECT_EQ(dir.read("1.buf").substr(0, 35), " 1. Date:12-30-2026  Time:19:00:00 ");
    // Set 1 now carries December 30, which leaves December 3 in set 2 as the smallest stamp.
    FixedClock later(at(12, 31, 2026, 19));
    EXPECT_EQ(writeBackupSet(f.league), 2);  // now set 2 is the oldest
}

TEST(BackupSet, ParsingChecksEveryRecord) {
    // A header of nothing but blanks will do, as parsing does not depend on its text.
    std::string header(100, ' ');
    const std::string config = packed(db::ConfigRecord{});
    const std::string player = packed(makePlayer(1, "Amy", 1, 5, 5));
    EXPECT_EQ(parseBackupSet(header + player + config)->records.size(), 2u);
    EXPECT_EQ(parseBackupSet(header)->records.size(), 0u);
    // The last byte is not read as a record of its own.
    EXPECT_EQ(parseBackupSet(header + config + "Q")->records.size(), 1u);
    // With more bytes behind it, the same Q is taken for a record type, and one unknown type
    // rejects the whole set.
    EXPECT_EQ(parseBackupSet(header + player + "Q" + config), std::nullopt);
    EXPECT_EQ(parseBackupSet(header + player.substr(0, 200) + "  "), std::nullopt);
}

// A league with one of everything, its set 1, then changes made after the set.
struct Restoring : ::testing::Test {
    // Declared before the league files, so the directory exists when they are created and is
    // removed after they are closed.
    testing::TempDir dir;
    testing::LeagueFiles f;
    // The league's contents by table, record and byte, taken when set 1 was written.
    std::vector<std::vector<std::vector<uint8_t>>> atBackup;

    Restoring() {
        FixedClock fixed(at(12, 22, 2026, 19, 30));
        f.add(makePlayer(1, "Amy", 1, 5, 5));
        f.add(makeTeam(1, "One", 3));
        f.add(testing::parFourCourse());
        f.add(makeRound(1, 1, 1, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
        db::ConfigRecord cfg;
        cfg.Title = "Restored League";
        f.setConfig(cfg);
        writeBackupSet(f.league);
        // Has to stay between writing the set and adding Bob: this is what a restore must bring
        // back.
        atBackup = testing::leagueBytes(f.league);
        f.add(makePlayer(2, "Bob", 1, 5, 5));
        cfg.Title = "Changed Since";
        f.setConfig(cfg);
    }
};

TEST_F(Restoring, ListsFindsAndRestores) {
    writeSet(dir, 2, " 2. Date:12-23-2026  Time:08:00:00");
    writeSet(dir, 3, " 3. Date:12-22-2026  Time:19:30:00");       // the same stamp as set 1
    writeSet(dir, 4, " 4. Date:12-24-2026  Time:08:00:00", 200);  // too short to list
    writeSet(dir, 6, " 6. Date:12-25-2026  Time:08:00:00");       // after a gap
    EXPECT_EQ(listBackupStamps(), (std::vector<std::string>{stampOf("12-22-2026", "19:30:00"),
                                                            stampOf("12-23-2026", "08:00:00"),
                                                            stampOf("12-22-2026", "19:30:00")}));
    EXPECT_EQ(findBackupSet(stampOf("12-22-2026", "19:30:00")), 1);
    EXPECT_EQ(findBackupSet(stampOf("12-23-2026", "08:00:00")), 2);
    EXPECT_EQ(findBackupSet("12-23-2026"), std::nullopt);  // no "Date:"
    EXPECT_EQ(findBackupSet(stampOf("12-25-2026", "08:00:00")), std::nullopt);

    std::vector<int> told;
    EXPECT_EQ(restoreBackupSet(f.league, 1, [&](int percent) { told.push_back(percent); }),
              RestoreResult::Restored);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), 0);
    EXPECT_EQ(told.back(), 100);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_TRUE(f.league.isOpen());
    EXPECT_EQ(f.league.config.buf.Title, "Restored League");
    EXPECT_EQ(testing::leagueBytes(f.league), atBackup);
    EXPECT_FALSE(files::exists("ludrix.mdb.restore"));
    EXPECT_FALSE(files::exists("ludrix.mdb.restore-closed"));
    EXPECT_TRUE(f.league.database().wholeChecked());  // a restored file is checked whole
}

TEST_F(Restoring, ARestoredLeagueOffersNoStep) {
    undo::asStep(f.league, "Add player Cal", [&] { f.add(makePlayer(3, "Cal", 1, 5, 5)); });
    ASSERT_EQ(restoreBackupSet(f.league, 1), RestoreResult::Restored);
    EXPECT_TRUE(undo::listSteps(f.league).empty());
    EXPECT_EQ(undo::undoStep(f.league).message, "There is nothing to undo.");
}

// A record whose Double at the offset is not a number: no table takes it.
std::string withNaN(std::string record, std::size_t offset) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Copied bytewise because a Double may start at any offset in a packed record, such as 141
    // below, where a double pointer would be misaligned.
    std::memcpy(record.data() + offset, &nan, sizeof nan);
    return record;
}

TEST_F(Restoring, ACorruptedSetChangesNothing) {
    const auto before = testing::leagueBytes(f.league);
    // Kept in memory because each round of the loop overwrites the file; every spoiled set is
    // built from this intact one.
    const std::string good = dir.read("1.buf");
    // The first record starts right after the 100-byte header, and players come first, so this is
    // Amy.
    const std::string player = good.substr(100, db::PlayerRecord::kLength);
    const std::vector<std::string> spoiled = {
        good.substr(0, 100) + player + "Q" + good.substr(100 + player.size()),  // unknown type
        good.substr(0, good.size() - 10),                                       // cut short
        good.substr(0, 100) + player + good.substr(100),                        // a player twice
        good.substr(0, 100) + withNaN(player, 141) + good.substr(100 + player.size()),
    };
    for (const std::string& bytes : spoiled) {
        dir.write("1.buf", bytes);
        EXPECT_EQ(restoreBackupSet(f.league, 1), RestoreResult::Corrupted);
        EXPECT_TRUE(f.league.isOpen());
        EXPECT_EQ(f.league.config.buf.Title, "Changed Since");
        EXPECT_EQ(testing::leagueBytes(f.league), before);
        EXPECT_FALSE(files::exists("ludrix.mdb.restore"));
    }
}

// A disk that fills up at any point of the restore (the file size limit stands in for it):
// the restore fails, the league stays as it was and open, and no half-built file is left.
TEST_F(Restoring, AFailedRestoreLeavesNoFileBehind) {
    // Starts at 3 because Amy and Bob already have numbers 1 and 2.
    for (int i = 3; i < 400; ++i) f.add(makePlayer(i, "Player " + std::to_string(i), 1, 5, 5));
    writeBackupSet(f.league);  // set 2: large enough that filling it needs the disk
    const auto before = testing::leagueBytes(f.league);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error instead, which the restore can report as an exception.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    for (rlim_t limit : {rlim_t{4096}, rlim_t{20000}, rlim_t{60000}}) {
        SCOPED_TRACE(limit);
        rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
        // without special rights.
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool failed = false;
        try {
            restoreBackupSet(f.league, 2);
        } catch (const std::exception&) {
            failed = true;
        }
        // Lifted before the checks, because reading the league or reporting a failure may itself
        // need to write files.
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(files::exists("ludrix.mdb.restore"));
        EXPECT_FALSE(files::exists("ludrix.mdb.restore-journal"));
        EXPECT_TRUE(f.league.isOpen());
        EXPECT_EQ(testing::leagueBytes(f.league), before);
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

// A disk that is full when any of the new league file's writes or syncs reaches it: the
// restore says so, of the league's file, and leaves the league as it was.
TEST_F(Restoring, ARestoreOnAFullDiskSaysTheDiskIsFull) {
    const auto before = testing::leagueBytes(f.league);
    testing::FaultyFileSystem faulty;
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        faulty.failAt(n, testing::Fault::DiskFull);
        std::string message;
        {
            UseFileSystem use(faulty);
            try {
                restoreBackupSet(f.league, 1);
            } catch (const std::exception& e) {
                message = e.what();
            }
        }
        // Only the folder's sync after the rename may fail unseen: the league is restored.
        if (!faulty.failed() || message.empty()) break;
        ++failures;
        EXPECT_EQ(message.rfind("The disk is full: ludrix.mdb could not be written", 0), 0u)
            << message << " (" << faulty.failure() << ")";
        EXPECT_EQ(testing::leagueBytes(f.league), before);
        EXPECT_FALSE(files::exists("ludrix.mdb.restore"));
        EXPECT_FALSE(files::exists("ludrix.mdb.restore-journal"));
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(testing::leagueBytes(f.league), atBackup);
}

// A set left finished aside at a stop is put in place when its writer committed, which the
// ledger tells: it records the set in the same transaction as the work it was taken before
// (a run, a new season, a correction). A correction keeps the week's rounds, so the Round
// table, the run's own sign, cannot tell.
TEST(SettlingSets, ASetLeftAsideGoesByTheLedger) {
    struct Case {
        const char* what;
        bool recorded;       // the ledger knows the set aside
        bool roundsEntered;  // the Round table holds the coming week's rounds
        bool placed;
    } cases[] = {
        {"a correction that committed", true, true, true},
        {"a correction that did not", false, true, false},
        {"a run or new season that did not commit", false, false, false},
        {"a run that committed", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        testing::LeagueFiles f;
        FixedClock clock(at(3, 1, 2026, 12));
        const ledger::SetWritten first = processing::writeSet(f.league);
        ledger::addSet(f.league.database(), first, ledger::SetPurpose::Run);
        if (c.roundsEntered) f.add(makeRound(1, 1, 1, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
        clock::setFixed(at(3, 8, 2026, 12));
        std::optional<files::AsideFile> aside;
        const ledger::SetWritten set = writeSetAside(f.league, readSetRecords(f.league), aside);
        ASSERT_EQ(set.number, 2);
        aside->keep();  // as a program stopped here leaves it
        if (c.recorded) ledger::addSet(f.league.database(), set, ledger::SetPurpose::Correction);
        settleBackupSets(f.league, !c.roundsEntered);
        EXPECT_EQ(files::exists("2.buf"), c.placed);
        EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace ludrix::processing
