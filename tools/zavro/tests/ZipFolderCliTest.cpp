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
        // Python runs the system zip inside the work folder so that entry names start at a/. The
        // work folder is deleted afterwards, so only the archive holds the files. -q is quiet, -r
        // recurses and -D leaves out folder entries, so the archive lists just a/b/c.txt and
        // a/d.txt.
        const auto made = runProgram(
            "/usr/bin/python3",
            {"-c",
             "import subprocess, sys; sys.exit(subprocess.run(['zip', '-qrD', '../a.zip', 'a'], "
             "cwd=sys.argv[1]).returncode)",
             (store() / "work").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::filesystem::remove_all(store() / "work");
    }
    std::filesystem::path store() const { return m_dir / "device" / "store"; }
    zavro::testing::ProgramOutput run(const std::vector<std::string>& args) {
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}, {"ZAVRO_LANG", "en"}});
    }
    // Entry names as unzip -Z1 prints them, one per line, to check the archive itself after the
    // commands.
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
    // Only the renamed folder's file is left inside the archive, while d.txt and new.txt ended up
    // in the store.
    EXPECT_EQ(entries(), "a/bee/c.txt\n");
    EXPECT_TRUE(std::filesystem::exists(store() / "d.txt"));
    EXPECT_TRUE(std::filesystem::exists(store() / "new.txt"));
    EXPECT_EQ(run({"ls", "\\a.zip\\nothing"}).exitCode, 1);
}

// The device is fresh: nothing was registered on it before zavro's first command.
TEST_F(ZipFolderCliTest, FreshDeviceFindsInstalledArchiveModule) {
    struct Step {
        std::vector<std::string> args;
        int lsExit;  // of ls inside the archive afterwards
    };
    // This is the key of the archive module's registration, queried at the end for the library it
    // names.
    const std::string modules = "HKLM\\Software\\Zavro\\Explorer\\Modules\\ZIPShell";
    // lsExit is what a listing inside the archive gives after the step. Deleting the module key
    // leaves the archive unreadable as a folder. Deleting InstalledModules lets the next start
    // register the module again.
    const Step steps[] = {
        {{"ls", "\\a.zip\\a", "--columns", "name"}, 0},
        // Removed by the user: the module does not come back at the next start.
        {{"reg", "delete", modules}, 1},
        // A device that knew nothing of the module (made before it was installed) finds it.
        {{"reg", "delete", "HKLM\\Software\\Zavro\\Explorer\\InstalledModules"}, 0},
    };
    for (const Step& step : steps) {
        const auto result = run(step.args);
        // Each reg or ls step must itself succeed; only the listing that follows may fail.
        ASSERT_EQ(result.exitCode, 0) << step.args[1] << ": " << result.err;
        const auto listing = run({"ls", "\\a.zip\\a", "--columns", "name"});
        EXPECT_EQ(listing.exitCode, step.lsExit) << step.args[1];
        EXPECT_EQ(listing.out, step.lsExit == 0 ? "b\nd.txt\n" : "") << step.args[1];
    }
    const auto library = run({"reg", "query", modules});
    EXPECT_NE(library.out.find("\\Windows\\ArchiveFolders.dll"), std::string::npos) << library.out;
}

}  // namespace
}  // namespace zavro::cli
