/*
 * Runs the built zavro binary's find command over a small temporary host tree and checks its
 * standard output for each set of options. It then checks that a size it cannot read is rejected.
 * Each case appends its options to "find <tree>" and runs with a ZAVRO_DEVICE folder of its own
 * inside the temp folder.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using testing::builtProgram;
using testing::runProgram;

// zavro find prints one hit a line, as host paths for a host folder; its options combine.
TEST(ZavroFind, FindsByNameSizeAndTextInAHostFolder) {
    testing::TempDir temp;
    std::filesystem::create_directories(temp / "tree" / "sub");
    std::ofstream(temp / "tree" / "small.txt") << "hello";
    // big.txt is 3007 bytes, which is over the +2k threshold, and holds a lower-case "needle", so
    // only the case-insensitive text search matches it. big.log is just as large but fails the
    // *.txt name filter.
    std::ofstream(temp / "tree" / "sub" / "big.txt") << std::string(3000, 'x') << " needle";
    std::ofstream(temp / "tree" / "sub" / "big.log") << std::string(3000, 'y');
    struct Case {
        std::vector<std::string> options;
        std::string out;
    };
    const std::string tree = (temp / "tree").string();
    const Case cases[] = {
        {{"--name", "*.txt", "--size", "+2k"}, tree + "/sub/big.txt\n"},
        {{"--text", "NEEDLE", "--ignore-case"}, tree + "/sub/big.txt\n"},
        {{"--text", "NEEDLE"}, ""},
        {{"--name", "sub"}, tree + "/sub\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"find", tree};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result =
            runProgram(builtProgram("zavro"), args, {{"ZAVRO_DEVICE", (temp / "device").string()}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.options[0];
    }
    const auto bad = runProgram(builtProgram("zavro"), {"find", tree, "--size", "huge"},
                                {{"ZAVRO_DEVICE", (temp / "device").string()}});
    // Exit code 2 here marks an option value that cannot be parsed, as opposed to 0 for every run
    // above, hits or none.
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace zavro::cli
