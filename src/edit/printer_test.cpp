/*
 * Runs the printer functions against real child processes. PrinterEnv writes small sh scripts into
 * a temporary folder and names them as the printer, directly in argv or through LUDRIX_PRINTER,
 * and the scripts save what they receive to files that the tests compare with what was sent. The
 * splitting tests need no process.
 */
#include "edit/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace ludrix::printer {
namespace {

using Words = std::vector<std::string>;

TEST(PrinterCommand, SplitOnBlanks) {
    EXPECT_EQ(splitCommand("lp"), Words{"lp"});
    // The parentheses around a list of several words keep the macro from taking its commas as
    // argument separators.
    EXPECT_EQ(splitCommand("  lp  -d\tlaser -o raw "), (Words{"lp", "-d", "laser", "-o", "raw"}));
    EXPECT_EQ(splitCommand("lp; rm -rf x"), (Words{"lp;", "rm", "-rf", "x"}));
    EXPECT_EQ(splitCommand(" \t "), Words{});
}

class PrinterEnv : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so a value left set would reach the tests that
    // run later.
    ~PrinterEnv() override { unsetenv("LUDRIX_PRINTER"); }
    // An executable script in the test's folder; returns its absolute path.
    std::string script(const std::string& name, const std::string& body) {
        dir.write(name, "#!/bin/sh\n" + body);
        const std::string path = (dir.path() / name).string();
        // The script is run as a program in its own right, which needs the execute bits.
        chmod(path.c_str(), 0755);
        return path;
    }
    ludrix::testing::TempDir dir;
};

TEST_F(PrinterEnv, DefaultIsLpWhenUnsetOrBlank) {
    unsetenv("LUDRIX_PRINTER");
    EXPECT_EQ(command(), Words{"lp"});
    setenv("LUDRIX_PRINTER", "   ", 1);
    EXPECT_EQ(command(), Words{"lp"});
    setenv("LUDRIX_PRINTER", "/usr/bin/lp -d office", 1);
    EXPECT_EQ(command(), (Words{"/usr/bin/lp", "-d", "office"}));
}

TEST_F(PrinterEnv, SendsTheBytesOnStandardInput) {
    const std::string printer = script("fakeprinter", "cat > \"$1\"\n");
    const std::string out = (dir.path() / "printed.txt").string();
    // The value is split on blanks, so this works as long as neither path holds one.
    setenv("LUDRIX_PRINTER", (printer + " " + out).c_str(), 1);
    // The lone CR, the form feed and the CR LF pairs must arrive unchanged.
    const std::string bytes = "line 1\r\n\fline 2\r\r\n";
    ASSERT_TRUE(send(bytes));
    EXPECT_EQ(dir.read("printed.txt"), bytes);
}

TEST_F(PrinterEnv, LargeTextIsDeliveredWhole) {
    const std::string printer = script("fakeprinter", "cat > \"$1\"\n");
    std::string bytes;
    // This makes 608,890 bytes, far more than a pipe usually holds, so the text cannot go over in
    // a single buffered write.
    for (int i = 0; i < 20000; ++i)
        bytes += "a line of a long report " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(run({printer, (dir.path() / "big.txt").string()}, bytes));
    EXPECT_EQ(dir.read("big.txt"), bytes);
}

TEST_F(PrinterEnv, ShellCharactersAreNotInterpreted) {
    // Each word reaches the program as it stands; no shell sees the line.
    const std::string printer =
        script("args", "cat > /dev/null\nfor a in \"$@\"; do echo \"[$a]\"; done > args.txt\n");
    // The blanks give three arguments after the program: $HOME, ;ls and *. The script writes
    // args.txt by a relative name, so it lands in the folder the test runs in.
    ASSERT_TRUE(run(splitCommand(printer + " $HOME ;ls *"), "x"));
    EXPECT_EQ(dir.read("args.txt"), "[$HOME]\n[;ls]\n[*]\n");
}

TEST_F(PrinterEnv, DeviceFaults) {
    const std::string failing = script("failing", "cat > /dev/null\nexit 3\n");
    const std::string deaf = script("deaf", "exit 0\n");  // takes nothing of the text
    // $$ is the script's own process number, so it ends itself by the signal.
    const std::string killed = script("killed", "kill -9 $$\n");
    EXPECT_FALSE(run({failing}, "text")) << "non-zero exit";
    EXPECT_FALSE(run({(dir.path() / "no-such-printer").string()}, "text")) << "missing";
    EXPECT_FALSE(run({"no-such-printer-program-anywhere"}, "text")) << "not on PATH";
    EXPECT_FALSE(run({killed}, "text")) << "ended by a signal";
    // The script exits with status 0, so the failure must come from the unread text. One MiB is
    // used because a short text could fit in the pipe and seem to be taken.
    EXPECT_FALSE(run({deaf}, std::string(1 << 20, 'x'))) << "stopped reading";
    EXPECT_FALSE(run({}, "text"));
}

}  // namespace
}  // namespace ludrix::printer
