/*
 * Checks how command lines are split and joined, and how host child processes run.
 * splitCommandLine is run on each sample line, and also on joinCommandLine of the expected
 * arguments, so joining must quote whatever splitting would otherwise break apart.
 * Process::startHost is checked for exit codes, timeouts, signals and missing programs.
 */
#include <gtest/gtest.h>

#include "platform/sys/Process.h"

namespace zavro::sys {
namespace {

TEST(CommandLine, SplitsByThePlatformsQuotingRules) {
    struct Case {
        WStringView line;
        std::vector<WString> args;
    };
    // Backslashes stay literal unless a quote follows them. Two backslashes before a quote give
    // one backslash and let the quote close the argument, as in the x case. Quotes can open in the
    // middle of a word, and an empty pair gives one empty argument.
    const Case cases[] = {
        {u"", {}},
        {u"  -T   file.txt ", {u"-T", u"file.txt"}},
        {u"\"\\My Documents\\a b.txt\"", {u"\\My Documents\\a b.txt"}},
        {u"a\\\\b \\\"q\\\"", {u"a\\\\b", u"\"q\""}},
        {u"\"x\\\\\" y", {u"x\\", u"y"}},
        {u"-to \"a@b.c\" -OId", {u"-to", u"a@b.c", u"-OId"}},
        {u"\"\"", {u""}},
        {u"ab\"c d\"e", {u"abc de"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCommandLine(c.line), c.args);
        EXPECT_EQ(splitCommandLine(joinCommandLine(c.args)), c.args);
    }
}

TEST(Process, StartsWaitsAndReportsTheExitCode) {
    auto process = Process::startHost("/bin/sh", {"-c", "exit 7"});
    ASSERT_TRUE(process.ok());
    EXPECT_TRUE(process->wait(kWaitForever));
    EXPECT_EQ(process->exitCode(), 7u);

    auto sleeper = Process::startHost("sleep", {"5"});
    ASSERT_TRUE(sleeper.ok());
    EXPECT_FALSE(sleeper->wait(20));
    EXPECT_EQ(sleeper->exitCode(), kStillActive);
    kill(sleeper->id(), SIGTERM);
    EXPECT_TRUE(sleeper->wait(5000));
    // A child ended by SIGTERM reports 128 plus the signal number. Killing it also keeps the
    // five-second sleep from outliving the test.
    EXPECT_EQ(sleeper->exitCode(), 128u + SIGTERM);
}

TEST(Process, MissingProgramFails) {
    EXPECT_EQ(Process::startHost("/nonexistent/program", {}).error(), err::FileNotFound);
    EXPECT_EQ(Process::startHost("zavro-no-such-program", {}).error(), err::FileNotFound);
}

}  // namespace
}  // namespace zavro::sys
