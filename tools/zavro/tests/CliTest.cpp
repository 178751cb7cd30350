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

TEST(ZavroCli, BadInvocationsFailWithUsageStatus) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"no-such-command"}, {"--no-such-option"}, {"--device"}};
    for (const auto& args : cases) {
        const auto result = runProgram(builtProgram("zavro"), args);
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
    }
}

}  // namespace
}  // namespace zavro::cli
