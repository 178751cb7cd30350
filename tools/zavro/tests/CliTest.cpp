#include <gtest/gtest.h>

#include "testing/RunProgram.h"

namespace zavro::cli {
namespace {

using testing::builtProgram;
using testing::runProgram;

TEST(ZavroCli, HelpAndVersion) {
    const auto help = runProgram(builtProgram("zavro"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: zavro"), std::string::npos);

    const auto version = runProgram(builtProgram("zavro"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zavro ", 0), 0u);
}

// Every command and sub-command answers --help and -h with its usage, every option included.
TEST(ZavroCli, EveryCommandPrintsItsUsageOnHelp) {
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
        const auto result = runProgram(builtProgram("zavro"), args);
        const std::string command = args[0] == "help" ? args[1] : args[0];
        EXPECT_EQ(result.exitCode, 0) << args[0] << " " << args[1];
        EXPECT_EQ(result.out.rfind("Usage: zavro " + command, 0), 0u) << result.out;
        EXPECT_TRUE(result.err.empty()) << result.err;
    }
    // Options are listed with what they do.
    const auto zip = runProgram(builtProgram("zavro"), {"zip", "--help"});
    for (const char* option : {"--password", "--overwrite", "--level", "--action", "--into",
                               "--junk-paths", "--codepage", "--set", "--clear"}) {
        EXPECT_NE(zip.out.find(option), std::string::npos) << option;
    }
}

TEST(ZavroCli, BadInvocationsFailWithUsageStatus) {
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
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "(none)" : args.back());
    }
    // A command given nothing lists its verbs with their options.
    const auto zip = runProgram(builtProgram("zavro"), {"zip"});
    for (const char* verb : {"list", "test", "extract", "add", "delete", "rename", "comment"})
        EXPECT_NE(zip.err.find("zavro zip " + std::string(verb)), std::string::npos) << verb;
}

}  // namespace
}  // namespace zavro::cli
