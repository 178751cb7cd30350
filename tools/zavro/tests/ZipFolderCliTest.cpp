// zavro's file commands on paths that go on inside zip files, through the archive module.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

class ZipFolderCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(store() / "work" / "a" / "b");
        std::ofstream(store() / "work" / "a" / "b" / "c.txt") << "c";
        std::ofstream(store() / "work" / "a" / "d.txt") << "dd";
        const auto made = runProgram(
            "/usr/bin/python3",
            {"-c",
             "import subprocess, sys; sys.exit(subprocess.run(['zip', '-qrD', '../a.zip', 'a'], "
             "cwd=sys.argv[1]).returncode)",
             (store() / "work").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::filesystem::remove_all(store() / "work");
        // The installed module, registered as the installer registers it.
        ASSERT_EQ(run({"reg", "set", "HKLM\\Software\\Zavro\\Explorer\\Modules\\ZIPShell",
                       "Library", "--type", "REG_SZ", "--data", "\\Windows\\ArchiveFolders.dll"})
                      .exitCode,
                  0);
    }
    std::filesystem::path store() const { return m_dir / "device" / "store"; }
    zavro::testing::ProgramOutput run(const std::vector<std::string>& args) {
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}, {"ZAVRO_LANG", "en"}});
    }
    std::string entries() {
        return runProgram("/usr/bin/unzip", {"-Z1", (store() / "a.zip").string()}).out;
    }
    zavro::testing::TempDir m_dir;
};

TEST_F(ZipFolderCliTest, FileCommandsReachInsideArchives) {
    struct Step {
        std::vector<std::string> args;
        std::string listing;  // of \a.zip\a afterwards
    };
    std::ofstream(store() / "new.txt") << "new";
    const Step steps[] = {
        {{"ls", "\\a.zip\\a", "--columns", "name"}, "b\nd.txt\n"},
        {{"cp", "\\a.zip\\a\\d.txt", "\\"}, "b\nd.txt\n"},
        {{"rename", "\\a.zip\\a\\b", "bee"}, "bee\nd.txt\n"},
        {{"mv", "\\new.txt", "\\a.zip\\a"}, "bee\nd.txt\nnew.txt\n"},
        {{"rm", "--yes", "\\a.zip\\a\\d.txt"}, "bee\nnew.txt\n"},
        {{"mv", "\\a.zip\\a\\new.txt", "\\"}, "bee\n"},
    };
    for (const Step& step : steps) {
        const auto result = run(step.args);
        ASSERT_EQ(result.exitCode, 0) << step.args[0] << ": " << result.err;
        EXPECT_EQ(run({"ls", "\\a.zip\\a", "--columns", "name"}).out, step.listing)
            << step.args[0];
    }
    EXPECT_EQ(entries(), "a/bee/c.txt\n");
    EXPECT_TRUE(std::filesystem::exists(store() / "d.txt"));
    EXPECT_TRUE(std::filesystem::exists(store() / "new.txt"));
    EXPECT_EQ(run({"ls", "\\a.zip\\nothing"}).exitCode, 1);
}

}  // namespace
}  // namespace zavro::cli
