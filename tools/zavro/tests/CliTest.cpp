/*
 * These tests run the built zavro binary as a child process and check its exit status and the
 * start of its stdout or stderr. Help and version exit with 0, and usage mistakes exit with 2.
 * Where a test compares English text, it pins the language through the environment so the tester's
 * desktop settings cannot change the output.
 */
#include <gtest/gtest.h>

#include "testing/RunProgram.h"

namespace zavro::cli {
namespace {

using testing::builtProgram;
using testing::runProgram;

// zavro in English, whatever the tester's desktop speaks: these tests read its English texts.
testing::ProgramOutput zavroInEnglish(const std::vector<std::string>& args) {
    return runProgram(builtProgram("zavro"), args, {{"ZAVRO_LANG", "en"}});
}

TEST(ZavroCli, HelpAndVersion) {
    const auto help = zavroInEnglish({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: zavro"), std::string::npos);

    // The version needs no language pinned, because its line is "zavro " followed by the version.
    // The rfind(…, 0) == 0 check tests whether the output starts with that prefix.
    const auto version = runProgram(builtProgram("zavro"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zavro ", 0), 0u);
}

// Every command and sub-command answers --help and -h with its usage, every option included.
TEST(ZavroCli, EveryCommandPrintsItsUsageOnHelp) {
    // Each case is a command with a help flag, or "help" followed by a command. The help flag may
    // come after other arguments, as in "zip add t.zip --help".
    const std::vector<std::vector<std::string>> cases = {
        {"ls", "--help"},    {"cp", "-h"},
        {"mv", "--help"},    {"rm", "--help"},
        {"mkdir", "--help"}, {"rename", "--help"},
        {"bin", "--help"},   {"bin", "restore", "-h"},
        {"zip", "--help"},   {"zip", "add", "t.zip", "--help"},
        {"ftp", "--help"},   {"ftp", "get", "-h"},
        {"reg", "--help"},   {"reg", "set", "--help"},
        {"zxf", "--help"},   {"zxf", "encrypt", "-h"},
        {"help", "zip"},
    };
    for (const auto& args : cases) {
        const auto result = zavroInEnglish(args);
        // For {"help", "zip"} the command checked is "zip", and for {"bin", "restore", "-h"} it is
        // "bin".
        const std::string command = args[0] == "help" ? args[1] : args[0];
        EXPECT_EQ(result.exitCode, 0) << args[0] << " " << args[1];
        // Help goes to stdout and must begin with "Usage: zavro" and the command, with nothing
        // written to stderr.
        EXPECT_EQ(result.out.rfind("Usage: zavro " + command, 0), 0u) << result.out;
        EXPECT_TRUE(result.err.empty()) << result.err;
    }
    // Options are listed with what they do.
    const auto zip = zavroInEnglish({"zip", "--help"});
    for (const char* option : {"--password", "--overwrite", "--level", "--action", "--into",
                               "--junk-paths", "--codepage", "--set", "--clear"}) {
        EXPECT_NE(zip.out.find(option), std::string::npos) << option;
    }
}

// --lang picks the language of one run, before the device's setting and the desktop's locale.
TEST(ZavroCli, LangPicksTheLanguageOfTheRun) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string expected;  // the start of what it prints on stdout, or else on stderr
    };
    // A language can be given by name or as a number, in decimal or hex. An unknown name, or
    // --lang with no value, fails with status 2 before any command runs.
    const Case cases[] = {
        {{"--lang", "ru", "help", "mkdir"}, 0, "\xd0\x98\xd1\x81\xd0\xbf"},  // "Использование"
        {{"--lang", "1049", "--help"}, 0, "\xd0\x98\xd1\x81\xd0\xbf"},
        {{"--lang", "en", "help", "mkdir"}, 0, "Usage: zavro mkdir"},
        {{"--lang", "0x0409", "--help"}, 0, "Usage: zavro"},
        {{"--lang", "ru", "no-such-command"}, 2, "zavro: \xd0\xbd\xd0\xb5"},  // "неизвестная"
        {{"--lang", "klingon", "--help"}, 2, "zavro: --lang takes"},
        {{"--lang"}, 2, "zavro: --lang takes"},
    };
    for (const Case& c : cases) {
        // LANG is set to English and ZAVRO_LANG to empty, so no inherited choice is present and
        // only --lang decides the language.
        const auto result = runProgram(builtProgram("zavro"), c.args,
                                       {{"LANG", "en_US.UTF-8"}, {"ZAVRO_LANG", ""}});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1];
        // Successful runs are checked on stdout, and failures on their error line in stderr.
        const std::string& printed = c.exitCode == 0 ? result.out : result.err;
        EXPECT_EQ(printed.rfind(c.expected, 0), 0u) << c.args[1] << ": " << printed;
    }
}

TEST(ZavroCli, BadInvocationsFailWithUsageStatus) {
    // The cases cover no arguments at all, an unknown command or option, --device without a
    // folder, a command with no verb or a bad verb, a bad option value, and help for an unknown
    // command.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"no-such-command"},
                                                         {"--no-such-option"},
                                                         {"--device"},
                                                         {"zip"},
                                                         {"zip", "frob"},
                                                         {"ls", "--sort", "colour", "."},
                                                         {"help", "no-such-command"}};
    for (const auto& args : cases) {
        const auto result = runProgram(builtProgram("zavro"), args);
        // The case with no arguments has no last element, so it is labelled "(none)".
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "(none)" : args.back());
    }
    // A command given nothing lists its verbs with their options.
    const auto zip = runProgram(builtProgram("zavro"), {"zip"});
    // Run without a verb, zip lists each verb's usage line on stderr.
    for (const char* verb : {"list", "test", "extract", "add", "delete", "rename", "comment"})
        EXPECT_NE(zip.err.find("zavro zip " + std::string(verb)), std::string::npos) << verb;
}

}  // namespace
}  // namespace zavro::cli
