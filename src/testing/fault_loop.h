// The fault loop: one operation of the program run again and again on the same league,
// with the n-th file operation failing (an error, a full disk, a write cut short) for
// n = 1, 2, ... until it runs with no operation left to fail. After every failure the
// league's files are exactly as before the operation or exactly as after it, the user was
// told in plain words naming a file, and no temporary file is left.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testing/faulty_file_system.h"

namespace ludrix::testing {

// What the user was told by one run of the operation.
struct Told {
    bool succeeded = false;
    std::string message;  // on failure; may also hold what a success said
};

struct FaultLoop {
    // Makes the league the operation starts from in the current folder (once: every run
    // starts from a copy of it).
    std::function<void()> setUp = {};
    // Runs the operation on the league in the current folder, as a user would: the fault
    // lies in wait while it runs. `begin` and `end`, when given, run before and after it
    // without the fault: what the program did before the user chose the operation (opened
    // the league, a window) and what it does later (closes them).
    std::function<void()> begin = {};
    std::function<Told()> operation = {};
    std::function<void()> end = {};
    // What the next start of a program on the league does (opening it, putting a stopped
    // run's reports in place, removing leftovers). Runs with no fault, before each look
    // at the league.
    std::function<void()> nextStart = {};
    // Files a failure may leave for the next start to put in place, when the operation had
    // gone too far to be undone (a run's reports after its commit).
    std::vector<std::string> keptForNextStart = {};
    // A failure's message names one of these.
    std::vector<std::string> named = {};
    std::vector<Fault> faults = {Fault::Error, Fault::DiskFull, Fault::ShortWrite};
};

// How a loop went, per fault: how many operations failed in turn, and how many of those
// failures left the league as before and as after.
struct FaultLoopResult {
    Fault fault;
    int failed = 0, asBefore = 0, asAfter = 0;
};

// Runs the loop in a folder of its own (made and removed here); every check is a test
// expectation. Prints one line per fault.
std::vector<FaultLoopResult> runFaultLoop(const std::string& name, const FaultLoop& loop);

// The league's files as a program sees them: every file of the folder and its sub-folders
// by name with its bytes, ludrix.mdb as the records of its tables (read with the league
// opened), its journal, the note of its closed state and the program's own temporary
// files left out.
std::map<std::string, std::string> leagueFiles();

// The temporary files of the folder and its sub-folders: the program's own names
// (files::isLeftover), a league file built aside, a journal.
std::vector<std::string> temporaryFiles();

}  // namespace ludrix::testing
