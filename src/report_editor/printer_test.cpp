/*
 * Runs the printer interface against real child processes: small shell scripts written to a
 * temporary folder play the printer command and record what reached them, or fail in a chosen way.
 * PrinterEnv supplies the folder and resets the environment variable that names the command;
 * FakeSpooler adds a private bin folder at the front of PATH, so that lp and lpstat resolve to
 * scripts. The scripts write relative file names that the tests read back through dir, so the
 * temporary folder has to be the working directory. Word splitting and the parsing of spooler
 * answers are tested as plain functions.
 */
#include "report_editor/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace ludrix::printer {
namespace {

using Words = std::vector<std::string>;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error; the process checks below read
// that as a process that no longer exists.
std::string readProc(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrinterCommand, SplitOnBlanks) {
    EXPECT_EQ(splitCommand("lp"), Words{"lp"});
    EXPECT_EQ(splitCommand("  lp  -d\tlaser -o raw "), (Words{"lp", "-d", "laser", "-o", "raw"}));
    EXPECT_EQ(splitCommand("lp; rm -rf x"), (Words{"lp;", "rm", "-rf", "x"}));
    EXPECT_EQ(splitCommand(" \t "), Words{});
}

class PrinterEnv : public ::testing::Test {
protected:
    ~PrinterEnv() override { unsetenv("LUDRIX_PRINTER"); }
    // An executable script in the test's folder; returns its absolute path.
    std::string script(const std::string& name, const std::string& body) {
        dir.write(name, "#!/bin/sh\n" + body);
        const std::string path = (dir.path() / name).string();
        chmod(path.c_str(), 0755);
        return path;
    }
    ludrix::testing::TempDir dir;
};

TEST_F(PrinterEnv, DefaultIsLpWithTitleAndPlainTextWhenUnsetOrBlank) {
    const Words lp{"lp", "-t", "Teams.Prt", "-o", "document-format=text/plain"};
    unsetenv("LUDRIX_PRINTER");
    EXPECT_EQ(command("Teams.Prt"), lp);
    setenv("LUDRIX_PRINTER", "   ", 1);
    EXPECT_EQ(command("Teams.Prt"), lp);
    // A title with blanks or shell characters stays one argument.
    EXPECT_EQ(command("my report; rm *")[2], "my report; rm *");
    // A command of the user's own is taken as it stands: no title is added.
    setenv("LUDRIX_PRINTER", "/usr/bin/lp -d office", 1);
    EXPECT_EQ(command("Teams.Prt"), (Words{"/usr/bin/lp", "-d", "office"}));
}

TEST_F(PrinterEnv, SendsTheBytesOnStandardInput) {
    const std::string printer = script("fakeprinter", "cat > \"$1\"\n");
    const std::string out = (dir.path() / "printed.txt").string();
    // The value is split on blanks, so the script gets the output path as $1; a temporary path
    // holding a blank would break the test.
    setenv("LUDRIX_PRINTER", (printer + " " + out).c_str(), 1);
    const std::string bytes = "line 1\r\n\fline 2\r\r\n";
    ASSERT_TRUE(send("title", bytes));
    EXPECT_EQ(dir.read("printed.txt"), bytes);
}

TEST_F(PrinterEnv, LargeTextIsDeliveredWhole) {
    const std::string printer = script("fakeprinter", "cat > \"$1\"\n");
    // The loop builds 608,890 bytes: 20,000 lines of 24 fixed characters, the number and CR LF.
    // That is far more than a pipe holds by default on Linux (64 KiB), so delivery needs repeated
    // writes while the script reads.
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "a line of a long report " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(run({printer, (dir.path() / "big.txt").string()}, bytes));
    EXPECT_EQ(dir.read("big.txt"), bytes);
}

TEST_F(PrinterEnv, ShellCharactersAreNotInterpreted) {
    // Each word reaches the program as it stands; no shell sees the line.
    const std::string printer =
        script("args", "cat > /dev/null\nfor a in \"$@\"; do echo \"[$a]\"; done > args.txt\n");
    // A shell would expand $HOME and *, and would cut the line at the semicolon; the brackets in
    // the output show where each argument begins and ends.
    ASSERT_TRUE(run(splitCommand(printer + " $HOME ;ls *"), "x"));
    EXPECT_EQ(dir.read("args.txt"), "[$HOME]\n[;ls]\n[*]\n");
}

TEST_F(PrinterEnv, DeviceFaults) {
    const std::string failing = script("failing", "cat > /dev/null\nexit 3\n");
    const std::string deaf = script("deaf", "exit 0\n");  // takes nothing of the text
    // $$ is the shell's own process id, so the script ends by signal and has no exit status.
    const std::string killed = script("killed", "kill -9 $$\n");
    EXPECT_FALSE(run({failing}, "text")) << "non-zero exit";
    EXPECT_FALSE(run({(dir.path() / "no-such-printer").string()}, "text")) << "missing";
    EXPECT_FALSE(run({"no-such-printer-program-anywhere"}, "text")) << "not on PATH";
    EXPECT_FALSE(run({killed}, "text")) << "ended by a signal";
    // One MiB does not fit in a default pipe, so the writer meets the closed end; a few bytes
    // could have vanished into the buffer unnoticed. The writer must also survive the SIGPIPE that
    // such a write can raise.
    EXPECT_FALSE(run({deaf}, std::string(1 << 20, 'x'))) << "stopped reading";
    EXPECT_FALSE(run({}, "text"));
}

TEST_F(PrinterEnv, AFaultCarriesTheCommandsOwnReason) {
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    // The first case puts text on standard output, then an empty error line, then a padded one:
    // the reason has to come from standard error, skip the empty line and lose its surrounding
    // blanks.
    const Case cases[] = {
        {"first line of error output",
         "cat > /dev/null\necho 'request id is x' \necho >&2\n"
         "echo '  lp: Error - The printer or class does not exist.  ' >&2\n"
         "echo 'second line' >&2\nexit 1\n",
         "lp: Error - The printer or class does not exist."},
        {"non-zero exit, nothing said", "cat > /dev/null\nexit 3\n", "ended with status 3"},
        {"ended by a signal", "kill -9 $$\n", "was ended by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run({script("p", c.body)}, "text");
        EXPECT_FALSE(r.printed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(r.reason.find('\n'), std::string::npos);
    }
    const Outcome missing = run({"no-such-printer-program-anywhere"}, "text");
    EXPECT_EQ(missing.reason,
              "Cannot start no-such-printer-program-anywhere: No such file or directory");
    // Warnings of a command that printed are no fault.
    const Outcome warned = run({script("w", "cat > /dev/null\necho warning >&2\n")}, "text");
    EXPECT_TRUE(warned.printed);
}

TEST_F(PrinterEnv, ACommandThatDoesNotAnswerIsEndedWithItsChildren) {
    // Neither reads its input nor ends; its child holds the error output open.
    const std::string hung = script("hung", "sleep 60 &\necho $! > child.pid\nwait\n");
    const auto start = std::chrono::steady_clock::now();
    // The input is larger than a default pipe, so the time limit has to work while the text is
    // still being written, not just while waiting for the exit.
    const Outcome r = run({hung}, std::string(1 << 20, 'x'), std::chrono::milliseconds(500));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.reason, "hung did not answer within 500 ms");
    EXPECT_GE(took, std::chrono::milliseconds(500));
    // The child sleeps for 60 seconds with the error output open, so a run that waited for that
    // stream to close would fail here.
    EXPECT_LT(took, std::chrono::seconds(5));
    const pid_t child = std::stoi(dir.read("child.pid"));
    // The child was killed with its group; give the kernel a moment to reap it.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        // A zombie waiting for a parent to reap it counts as ended.
        const std::string stat = readProc("/proc/" + std::to_string(child) + "/stat");
        // The stat line reads pid, name in parentheses, state letter, so ") Z" finds a zombie; an
        // empty text means the entry is gone.
        gone = stat.empty() || stat.find(") Z") != std::string::npos;
        if (!gone) usleep(10000);
    }
    EXPECT_TRUE(gone) << "child " << child << " still running";
}

// Whether a process has ended (a zombie waiting to be reaped counts), waiting a moment
// for the kernel.
bool ended(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
        const std::string stat = readProc("/proc/" + std::to_string(pid) + "/stat");
        if (stat.empty() || stat.find(") Z") != std::string::npos) return true;
        usleep(10000);
    }
    return false;
}

TEST_F(PrinterEnv, ACancelledCommandIsEndedWithItsChildren) {
    // Reads nothing and waits for a child of its own, as a slow spooler would.
    const std::string slow = script("slow", "sleep 60 &\necho $! > child.pid\nwait\n");
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    // The limit of 20 seconds lies well above the 5 checked below, so an early return can only
    // come from the callback, which says yes on its tenth call.
    const Outcome r = run({slow}, std::string(1 << 20, 'x'), std::chrono::seconds(20),
                          [&] { return ++asked == 10; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.reason, "Printing cancelled");
    // Exactly ten also shows that the callback is not asked again after it has said yes.
    EXPECT_EQ(asked, 10) << "asked while it ran, not after";
    EXPECT_TRUE(ended(std::stoi(dir.read("child.pid"))));
    // Never asked once the command has ended.
    asked = 0;
    EXPECT_TRUE(run({script("quick", "cat > /dev/null\n")}, "text", kTimeout, [&] {
        ++asked;
        return false;
    }));
}

TEST(SpoolerAnswers, TheQueueOfARequestAndAStoppedQueue) {
    // The queue is what stands before the last dash when digits follow it: Front-Desk-3 gives
    // Front-Desk, while Office-x1 and a name without a dash give nothing.
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"request id is Office-12 (1 file(s))\n", "Office"},
        {"request id is Front-Desk-3 (1 file(s))\n", "Front-Desk"},
        {"request id is Office (1 file(s))\n", ""},
        {"request id is Office-x1 (1 file(s))\n", ""},
        {"", ""},
    };
    for (const auto& [answer, queue] : requests) EXPECT_EQ(queueOfRequest(answer), queue) << answer;
    // An empty string and no value differ: the first is a stopped queue that gives no reason, the
    // second a queue that is not stopped.
    const std::vector<std::pair<std::string, std::optional<std::string>>> states = {
        {"printer Office disabled since Fri Jan  1 20:26:03 2027 -\n\tPaper jam\n", "Paper jam"},
        {"printer Office disabled since Fri Jan  1 20:26:03 2027 -\n", ""},
        {"printer Office is idle.  enabled since Fri Jan  1 20:26:03 2027\n", std::nullopt},
        {"printer Office now printing Office-1.  enabled since Fri Jan  1 2027\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [answer, why] : states) EXPECT_EQ(stoppedReason(answer), why) << answer;
}

// lp and lpstat of our own, first on the path: lp answers as CUPS does, lpstat tells
// what the spooler's state is (asked in the C locale).
class FakeSpooler : public PrinterEnv {
protected:
    // The old path is kept behind the new folder because the scripts still need cat from it. PATH
    // may be unset, and a string must not be built from a null pointer.
    FakeSpooler() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::create_directory(dir.path() / "bin");
        setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    // Runs before the base class removes the folder, so PATH does not go on naming a folder that
    // is gone.
    ~FakeSpooler() override { setenv("PATH", oldPath_.c_str(), 1); }
    // Calling it again with the same name replaces the script, which lets one test change the
    // spooler's answer between runs.
    void tool(const std::string& name, const std::string& body) {
        const std::string path = "bin/" + name;
        dir.write(path, "#!/bin/sh\n" + body);
        chmod((dir.path() / path).c_str(), 0755);
    }
    const std::string oldPath_;
};

TEST_F(FakeSpooler, AJobQueuedOnAStoppedQueueIsSaidSo) {
    tool("lp", "cat > /dev/null\necho 'request id is Office-7 (1 file(s))'\n");
    tool("lpstat",
         "echo \"$LC_ALL $*\" >> lpstat-args.txt\n"
         "echo 'printer Office disabled since Fri Jan  1 20:26:03 2027 -'\n"
         "printf '\\tPaper jam\\n'\n");
    const Outcome r = run({"lp", "-t", "x"}, "text");
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.notice, "Queued on Office, which is stopped: Paper jam");
    // The script appends, so a single line proves that lpstat was asked once, in the C locale,
    // about the queue named in lp's answer.
    EXPECT_EQ(dir.read("lpstat-args.txt"), "C -p Office\n");
    // Another command than lp is not asked about.
    EXPECT_EQ(run({script("other", "cat > /dev/null\necho 'request id is Office-8 (1)'\n")}, "text")
                  .notice,
              "");
}

TEST_F(FakeSpooler, WithoutASpoolerTheReasonSaysSo) {
    tool("lp", "cat > /dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
    for (const char* state : {"scheduler is not running", "scheduler is running"}) {
        SCOPED_TRACE(state);
        tool("lpstat", std::string("echo '") + state + "'\n");
        const Outcome r = run({"lp"}, "text");
        EXPECT_FALSE(r.printed);
        // lp fails the same way in both rounds; lpstat's answer alone decides whether lp's own
        // line is shown or replaced by the one about the print server.
        EXPECT_EQ(r.reason, std::string(state) == "scheduler is running"
                                ? "lp: Error - No default destination."
                                : "No print server (CUPS) is running");
    }
    // A running spooler with a queue that works: nothing to say.
    tool("lp", "cat > /dev/null\necho 'request id is Office-9 (1 file(s))'\n");
    tool("lpstat", "echo 'printer Office is idle.  enabled since Fri Jan  1 2027'\n");
    const Outcome fine = run({"lp"}, "text");
    EXPECT_TRUE(fine.printed);
    EXPECT_EQ(fine.notice, "");
}

TEST_F(PrinterEnv, AQuickCommandIsNotHeldToTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(run({script("quick", "cat > /dev/null\n")}, "text"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace ludrix::printer
