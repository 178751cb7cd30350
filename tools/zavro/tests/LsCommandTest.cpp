/*
 * Builds a device whose store holds Docs with a subfolder, two files of different sizes and a
 * dot-file, then runs zavro ls against it. It checks the tab-separated listing that each column,
 * sort and filter option gives, and the exit codes of failures. The fixture's ls helper puts the
 * command name in front of the arguments and points ZAVRO_DEVICE at the fixture's temp folder, so
 * every run sees only this tree.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

class LsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto folder = m_dir / "device" / "store" / "Docs";
        std::filesystem::create_directories(folder / "Sub");
        std::ofstream(folder / "b.txt") << "12345";
        std::ofstream(folder / "A.doc") << "1";
        // .hidden shows up only with --all, as the fifth case checks, where column 2 lists it
        // whole while A.doc and b.txt show without extension.
        std::ofstream(folder / ".hidden") << "";
    }
    zavro::testing::ProgramOutput ls(std::vector<std::string> args) {
        args.insert(args.begin(), "ls");
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
    }
    zavro::testing::TempDir m_dir;
};

TEST_F(LsCommandTest, ListsAsTheListViewShows) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The folder Sub leads every listing, even with --desc or another sort column, and the
    // lower-case \docs still finds Docs.
    const Case cases[] = {
        {{"\\Docs", "--columns", "7,3"}, "Sub\t\nA.doc\t1B\nb.txt\t5B\n"},
        {{"\\docs", "--columns", "7", "--desc"}, "Sub\nb.txt\nA.doc\n"},
        {{"\\Docs", "--columns", "7", "--sort", "3"}, "Sub\nA.doc\nb.txt\n"},
        // Columns by name, as by number.
        {{"\\Docs", "--columns", "name,ext", "--sort", "size", "--desc"},
         "Sub\t\nb.txt\ttxt\nA.doc\tdoc\n"},
        {{"--all", "\\Docs", "--columns=2"}, "Sub\n.hidden\nA\nb\n"},
        {{"\\Docs", "--paths", "--columns", "16,17"},
         "\\Docs\\Sub\t\n\\Docs\\A.doc\tdoc\n\\Docs\\b.txt\ttxt\n"},
        // A host path is found through the device's mounts.
        {{(m_dir / "device" / "store" / "Docs").string(), "--columns", "7"}, "Sub\nA.doc\nb.txt\n"},
    };
    for (const Case& c : cases) {
        const auto result = ls(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[0];
    }
}

TEST_F(LsCommandTest, Errors) {
    EXPECT_EQ(ls({"\\No Such Folder"}).exitCode, 1);
    // Exit code 1 is for a folder that is not there. Exit code 2 is for usage errors: no path, an
    // unknown sort column, a trailing comma in --columns, or an unknown option.
    EXPECT_EQ(ls({}).exitCode, 2);
    EXPECT_EQ(ls({"\\Docs", "--sort", "colour"}).exitCode, 2);
    EXPECT_EQ(ls({"\\Docs", "--columns", "name,"}).exitCode, 2);
    EXPECT_EQ(ls({"\\Docs", "--bogus"}).exitCode, 2);
}

}  // namespace
}  // namespace zavro::cli
