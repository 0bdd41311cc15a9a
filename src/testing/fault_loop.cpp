/*
 * Compares what each failed run of an operation leaves behind with two reference snapshots, one of
 * the untouched league and one taken after a run without a fault. runFaultLoop builds the league
 * once in "pristine", and runOnce works on a new copy in "run", so no damage carries over to the
 * next run. Each snapshot is taken through afterNextStart, which makes them comparable. The
 * current folder is shared state: runOnce must be called from the work folder and leaves the
 * process in "run", where temporaryFiles and leagueFiles then look.
 */
#include "testing/fault_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "common/file_system.h"
#include "common/files.h"
#include "database/league.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix::testing {

namespace fs = std::filesystem;

namespace {

// Expects a bare file name. leagueFiles skips these names and temporaryFiles collects them, so a
// suffix added here moves a file from one check to the other.
bool isTemporary(const std::string& name) {
    return files::isLeftover(name) || name.ends_with(db::kNewFileSuffix) ||
           name.ends_with(db::kRestoreFileSuffix) || name.ends_with("-journal");
}

std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) found.push_back(fs::relative(e.path(), folder));
    }
    // Directory iteration has no specified order; sorting keeps the lists and test messages
    // stable.
    std::sort(found.begin(), found.end());
    return found;
}

// The records of the league's tables, one after the other, then the statements that make
// the file's tables and indexes (in the order of their text): an upgrade of its form keeps
// every record as it was.
std::string leagueRecords() {
    db::League league;
    league.openOrCreate();
    std::string records;
    for (const auto& table : leagueBytes(league)) {
        // The marker keeps table borders visible: records AB and C in two tables would otherwise
        // read the same as A and BC.
        records += "[table]";
        for (const auto& record : table) records.append(record.begin(), record.end());
    }
    // Indexes SQLite makes by itself have a null sql and are passed over.
    store::Query schema(league.database(),
                        "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY sql");
    while (schema.next()) records += "[schema]" + schema.text(0);
    return records;
}

// What a failure told the user, judged: empty when it is plain and names a file.
std::string judge(const std::string& message, const std::vector<std::string>& named) {
    if (message.empty()) return "the failure told nothing";
    // Matches whole words of E and at least two more capitals: "EIO" and "ENOSPC" are caught,
    // "Error" is not, but an ordinary word in capitals such as "END" is.
    static const std::regex jargon(R"(SQL|sqlite|errno|\bE[A-Z]{2,}\b)");
    if (std::regex_search(message, jargon)) return "jargon";
    // Must come before the search for a league file's name, because "ludrix.mdb-journal" contains
    // "ludrix.mdb" and would pass as naming it.
    for (const char* temporary : {".part", ".done", ".tmp", ".restore", ".new", "-journal"}) {
        if (message.find(temporary) != std::string::npos) return "names a temporary file";
    }
    const bool namesOne = std::any_of(named.begin(), named.end(), [&](const std::string& n) {
        return message.find(n) != std::string::npos;
    });
    const bool namesTheFolder = message.find(fs::current_path().string()) != std::string::npos;
    return namesOne || namesTheFolder ? "" : "names none of the league's files";
}

// Runs the operation in a fresh copy of the pristine league, with the fault as planned.
Told runOnce(const FaultLoop& loop, FaultyFileSystem& faulty, int n, Fault fault) {
    // Does nothing on the first run, when there is no such folder yet.
    fs::remove_all("run");
    fs::copy("pristine", "run", fs::copy_options::recursive);
    fs::current_path("run");
    if (loop.begin) loop.begin();
    // Restarts the count after begin(), so n = 1 is the operation's own first file operation.
    faulty.failAt(n, fault);
    Told told;
    {
        UseFileSystem use(faulty);
        try {
            told = loop.operation();
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failure, so the checks of the files and of the
            // message still run.
            told = {false, std::string("(escaped the operation) ") + e.what()};
        }
    }
    if (loop.end) loop.end();
    return told;
}

// The league as the next start finds it.
std::map<std::string, std::string> afterNextStart(const FaultLoop& loop) {
    // This may change or remove files in the current folder, so temporaryFiles() has to be called
    // before it.
    if (loop.nextStart) loop.nextStart();
    return leagueFiles();
}

}  // namespace

std::map<std::string, std::string> leagueFiles() {
    std::map<std::string, std::string> out;
    for (const fs::path& p : filesBelow(".")) {
        const std::string name = p.filename().string();
        // The note of the league file's closed state says when it was closed, not what it
        // holds.
        if (name == db::kDatabaseName || isTemporary(name) ||
            name == store::Database::closedStateName(db::kDatabaseName))
            continue;
        std::string bytes;
        try {
            bytes = files::readAll(p.string());
        } catch (const FileError& e) {
            // An unreadable file stays in the snapshot as text, so it shows up as a difference
            // instead of ending the comparison.
            bytes = std::string("(unreadable) ") + e.what();
        }
        out[p.string()] = std::move(bytes);
    }
    // Without the file there is no entry, so a lost league differs from one that is present but
    // has no records.
    if (fs::exists(db::kDatabaseName)) out[db::kDatabaseName] = leagueRecords();
    return out;
}

std::vector<std::string> temporaryFiles() {
    std::vector<std::string> out;
    for (const fs::path& p : filesBelow(".")) {
        if (isTemporary(p.filename().string())) out.push_back(p.string());
    }
    return out;
}

std::vector<FaultLoopResult> runFaultLoop(const std::string& name, const FaultLoop& loop) {
    TempDir work;
    fs::create_directory("pristine");
    fs::current_path("pristine");
    loop.setUp();
    fs::current_path(work.path());

    FaultyFileSystem faulty;
    // The operation without a fault: the league as after it.
    const Told clean = runOnce(loop, faulty, 0, Fault::Error);
    EXPECT_TRUE(clean.succeeded) << name << ": " << clean.message;
    // No exception for keptForNextStart here: a run without a fault must leave no temporary file
    // at all.
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{}) << name;
    const auto after = afterNextStart(loop);
    fs::current_path(work.path());
    fs::remove_all("run");
    fs::copy("pristine", "run", fs::copy_options::recursive);
    fs::current_path("run");
    // The untouched copy goes through nextStart too, so changes the start itself makes are not
    // taken for the operation's.
    const auto before = afterNextStart(loop);
    fs::current_path(work.path());
    // With equal snapshots the checks below could not tell an undone operation from a finished
    // one.
    EXPECT_NE(before, after) << name << ": the operation changed nothing";

    std::vector<FaultLoopResult> results;
    for (Fault fault : loop.faults) {
        FaultLoopResult result{fault};
        // The number of operations is found by running out of them: with three writes and
        // ShortWrite, n = 1, 2 and 3 fail, n = 4 meets no fault and ends the loop, and
        // result.failed is 3.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(name + ", " + faultName(fault) + " at operation " + std::to_string(n));
            const Told told = runOnce(loop, faulty, n, fault);
            if (!faulty.failed()) {  // every operation has failed once: this run had none
                EXPECT_TRUE(told.succeeded) << told.message;
                EXPECT_EQ(afterNextStart(loop), after);
                fs::current_path(work.path());
                break;
            }
            ++result.failed;
            const std::string what = faulty.failure();
            std::vector<std::string> left = temporaryFiles();
            // Compared as whole paths relative to the league's folder, without a leading "./", as
            // temporaryFiles returns them.
            std::erase_if(left, [&](const std::string& f) {
                return std::find(loop.keptForNextStart.begin(), loop.keptForNextStart.end(), f) !=
                       loop.keptForNextStart.end();
            });
            EXPECT_EQ(left, std::vector<std::string>{}) << what;
            if (!told.succeeded) {
                EXPECT_EQ(judge(told.message, loop.named), "")
                    << told.message << " (" << what << ")";
            }
            const auto now = afterNextStart(loop);
            // The whole snapshot must match one side; a mixture of old and new files matches
            // neither. A reported failure may still be as after, when it struck past the point of
            // undoing.
            const bool asBefore = now == before, asAfter = now == after;
            EXPECT_TRUE(asBefore || asAfter) << what << ": " << told.message;
            // A success is one: the failure made no difference.
            if (told.succeeded) {
                EXPECT_TRUE(asAfter) << what;
            }
            // Adds 0 or 1. A run that matches neither snapshot adds to neither count, so the two
            // then sum to less than result.failed.
            result.asBefore += asBefore;
            result.asAfter += asAfter;
            fs::current_path(work.path());
            // Stops an operation that meets a fault at every n; the loop then goes on with the
            // next kind of fault.
            if (n > 100000) {
                ADD_FAILURE() << "no end to the operations";
                break;
            }
        }
        std::printf(
            "fault loop %s, %s: %d operations failed in turn, %d left it as before, "
            "%d as after\n",
            name.c_str(), faultName(fault), result.failed, result.asBefore, result.asAfter);
        results.push_back(result);
    }
    return results;
}

}  // namespace ludrix::testing
