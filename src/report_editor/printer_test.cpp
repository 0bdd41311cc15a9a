/*
 * Runs small shell scripts as the printer command and judges them by the Outcome they give and the
 * files they leave behind. The fixture writes each script into a temporary folder, and the tests
 * hand it to run() directly or to send() through LUDRIX_PRINTER. Several scripts write to relative
 * names that are then read from that folder, so the tests depend on it being the working
 * directory.
 */
#include "report_editor/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace ludrix::printer {
namespace {

using Words = std::vector<std::string>;

// Gives an empty string when the file cannot be opened, which the caller takes to mean that the
// process no longer exists.
std::string readProc(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrinterCommand, SplitOnBlanks) {
    EXPECT_EQ(splitCommand("lp"), Words{"lp"});
    EXPECT_EQ(splitCommand("  lp  -d\tlaser -o raw "), (Words{"lp", "-d", "laser", "-o", "raw"}));
    // Only blanks and tabs separate words, so the semicolon stays attached to "lp".
    EXPECT_EQ(splitCommand("lp; rm -rf x"), (Words{"lp;", "rm", "-rf", "x"}));
    EXPECT_EQ(splitCommand(" \t "), Words{});
}

class PrinterEnv : public ::testing::Test {
protected:
    // Done in the destructor so that a value set by one test cannot reach the next, even when an
    // ASSERT leaves the test early.
    ~PrinterEnv() override { unsetenv("LUDRIX_PRINTER"); }
    // An executable script in the test's folder; returns its absolute path.
    std::string script(const std::string& name, const std::string& body) {
        dir.write(name, "#!/bin/sh\n" + body);
        const std::string path = (dir.path() / name).string();
        // Without the execute bit the script could not be started, and each test would see a start
        // failure instead of the case it means to check.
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
    // The variable is split on blanks with no quoting, so this works only while the temporary path
    // holds no blank. The script gets the output path as its first argument.
    setenv("LUDRIX_PRINTER", (printer + " " + out).c_str(), 1);
    // Mixed CR LF, a form feed and a doubled CR show that no line ending is translated on the way.
    const std::string bytes = "line 1\r\n\fline 2\r\r\n";
    ASSERT_TRUE(send("title", bytes));
    EXPECT_EQ(dir.read("printed.txt"), bytes);
}

TEST_F(PrinterEnv, LargeTextIsDeliveredWhole) {
    const std::string printer = script("fakeprinter", "cat > \"$1\"\n");
    std::string bytes;
    // About 600 KB in total, far more than a Linux pipe holds by default (64 KiB), so the writing
    // has to go on while the command reads.
    for (int i = 0; i < 20000; ++i)
        bytes += "a line of a long report " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(run({printer, (dir.path() / "big.txt").string()}, bytes));
    EXPECT_EQ(dir.read("big.txt"), bytes);
}

TEST_F(PrinterEnv, ShellCharactersAreNotInterpreted) {
    // Each word reaches the program as it stands; no shell sees the line.
    const std::string printer =
        script("args", "cat > /dev/null\nfor a in \"$@\"; do echo \"[$a]\"; done > args.txt\n");
    // The line splits into the script's path, $HOME, ;ls and *, and the script echoes the last
    // three in brackets.
    ASSERT_TRUE(run(splitCommand(printer + " $HOME ;ls *"), "x"));
    EXPECT_EQ(dir.read("args.txt"), "[$HOME]\n[;ls]\n[*]\n");
}

TEST_F(PrinterEnv, DeviceFaults) {
    const std::string failing = script("failing", "cat > /dev/null\nexit 3\n");
    const std::string deaf = script("deaf", "exit 0\n");  // takes nothing of the text
    const std::string killed = script("killed", "kill -9 $$\n");
    EXPECT_FALSE(run({failing}, "text")) << "non-zero exit";
    EXPECT_FALSE(run({(dir.path() / "no-such-printer").string()}, "text")) << "missing";
    EXPECT_FALSE(run({"no-such-printer-program-anywhere"}, "text")) << "not on PATH";
    EXPECT_FALSE(run({killed}, "text")) << "ended by a signal";
    // The text must exceed what the pipe can buffer: a short one could be accepted in full before
    // the script exits with status 0, and would then count as printed.
    EXPECT_FALSE(run({deaf}, std::string(1 << 20, 'x'))) << "stopped reading";
    EXPECT_FALSE(run({}, "text"));
}

TEST_F(PrinterEnv, AFaultCarriesTheCommandsOwnReason) {
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    // The first case writes to standard output and puts an empty line ahead of the message on
    // standard error; neither may be taken for the reason.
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
    // One MiB fills the pipe of a script that never reads, so the limit has to cover the writing
    // as well as the wait for the end.
    const Outcome r = run({hung}, std::string(1 << 20, 'x'), std::chrono::milliseconds(500));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.reason, "hung did not answer within 500 ms");
    // The lower bound shows that the full limit was granted. The upper one, far below the child's
    // 60 seconds, shows that an error output still held open does not delay the return.
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::seconds(5));
    const pid_t child = std::stoi(dir.read("child.pid"));
    // The child was killed with its group; give the kernel a moment to reap it.
    bool gone = false;
    // Up to 100 looks, 10 ms apart: about one second in all.
    for (int i = 0; i < 100 && !gone; ++i) {
        // A zombie waiting for a parent to reap it counts as ended.
        const std::string stat = readProc("/proc/" + std::to_string(child) + "/stat");
        gone = stat.empty() || stat.find(") Z") != std::string::npos;
        if (!gone) usleep(10000);
    }
    EXPECT_TRUE(gone) << "child " << child << " still running";
}

TEST_F(PrinterEnv, AQuickCommandIsNotHeldToTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(run({script("quick", "cat > /dev/null\n")}, "text"));
    // Two seconds is well under the default limit of 30, so a run that always waited out its limit
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace ludrix::printer
