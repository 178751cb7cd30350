#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(store() / "Docs" / "Sub");
        write("Docs/a.txt", "alpha");
        write("Docs/Sub/b.txt", "beta");
        std::filesystem::create_directories(store() / "Backup");
    }
    std::filesystem::path store() const { return m_dir / "device" / "store"; }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(store() / path) << text;
    }
    std::string read(const std::string& path) {
        std::ifstream in(store() / path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    zavro::testing::ProgramOutput run(const std::vector<std::string>& args) {
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
    }
    int zavro(const std::vector<std::string>& args) { return run(args).exitCode; }
    zavro::testing::TempDir m_dir;
};

TEST_F(FileCommandsTest, CopyAndMoveTrees) {
    EXPECT_EQ(zavro({"cp", "\\Docs", "\\Backup"}), 0);
    EXPECT_EQ(read("Backup/Docs/a.txt"), "alpha");
    EXPECT_EQ(read("Backup/Docs/Sub/b.txt"), "beta");
    // A copy into its own folder gets a name of its own.
    EXPECT_EQ(zavro({"cp", "\\Docs\\a.txt", "\\Docs"}), 0);
    EXPECT_EQ(zavro({"cp", "\\Docs\\a.txt", "\\Docs"}), 0);
    EXPECT_EQ(read("Docs/Копия a.txt"), "alpha");
    EXPECT_EQ(read("Docs/Копия (2) a.txt"), "alpha");
    // Replacing asks; --no keeps the old file.
    write("Backup/Docs/a.txt", "old");
    EXPECT_EQ(zavro({"cp", "\\Docs\\a.txt", "\\Backup\\Docs", "--no"}), 0);
    EXPECT_EQ(read("Backup/Docs/a.txt"), "old");
    EXPECT_EQ(zavro({"cp", "\\Docs\\a.txt", "\\Backup\\Docs", "--yes"}), 0);
    EXPECT_EQ(read("Backup/Docs/a.txt"), "alpha");

    EXPECT_EQ(zavro({"mv", "\\Docs\\Sub", "\\Backup"}), 0);
    EXPECT_EQ(read("Backup/Sub/b.txt"), "beta");
    EXPECT_FALSE(std::filesystem::exists(store() / "Docs" / "Sub"));
    // Into itself is refused.
    EXPECT_EQ(zavro({"mv", "\\Backup", "\\Backup\\Sub"}), 1);
    EXPECT_TRUE(std::filesystem::exists(store() / "Backup" / "Sub" / "b.txt"));
}

TEST_F(FileCommandsTest, DeletionsGoToTheRecycleBin) {
    EXPECT_EQ(zavro({"rm", "\\Docs\\a.txt", "--yes"}), 0);
    EXPECT_FALSE(std::filesystem::exists(store() / "Docs" / "a.txt"));
    EXPECT_EQ(read("~Recycled/a.txt"), "alpha");
    EXPECT_EQ(zavro({"rm", (store() / "Docs").string(), "--yes"}), 0);  // a host path in the device
    EXPECT_FALSE(std::filesystem::exists(store() / "Docs"));
    EXPECT_EQ(read("~Recycled/b.txt"), "beta");
    // Without --yes and without a terminal, nothing is deleted, and the command says so.
    EXPECT_EQ(zavro({"rm", "\\Backup"}), 1);
    EXPECT_TRUE(std::filesystem::exists(store() / "Backup"));
}

TEST_F(FileCommandsTest, TheBinListsRestoresAndEmpties) {
    write("Backup/a.txt", "other");
    EXPECT_EQ(zavro({"rm", "\\Docs\\a.txt", "--yes"}), 0);
    EXPECT_EQ(zavro({"rm", "\\Backup\\a.txt", "--yes"}), 0);
    // The newer file of a name wins the bin.
    EXPECT_EQ(run({"bin", "list"}).out, "\\~Recycled\\a.txt\t\\Backup\\a.txt\t5\n");
    EXPECT_EQ(zavro({"bin", "restore", "\\~Recycled\\a.txt"}), 0);
    EXPECT_EQ(read("Backup/a.txt"), "other");
    EXPECT_EQ(run({"bin", "list"}).out, "");

    EXPECT_EQ(zavro({"rm", "\\Docs\\Sub", "--yes"}), 0);
    EXPECT_EQ(zavro({"bin", "empty", "--no"}), 1);
    EXPECT_TRUE(std::filesystem::exists(store() / "~Recycled" / "b.txt"));
    EXPECT_EQ(zavro({"bin", "empty", "--yes"}), 0);
    EXPECT_FALSE(std::filesystem::exists(store() / "~Recycled"));

    EXPECT_EQ(zavro({"rm", "\\Backup\\a.txt", "--yes", "--permanent"}), 0);
    EXPECT_FALSE(std::filesystem::exists(store() / "Backup" / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(store() / "~Recycled" / "a.txt"));
    EXPECT_EQ(zavro({"bin", "restore"}), 2);
}

TEST_F(FileCommandsTest, MkdirAndRename) {
    EXPECT_EQ(zavro({"mkdir", "\\Docs\\Letters"}), 0);
    EXPECT_TRUE(std::filesystem::is_directory(store() / "Docs" / "Letters"));
    EXPECT_EQ(zavro({"mkdir", "\\Docs\\Letters"}), 1);
    EXPECT_EQ(zavro({"rename", "\\Docs\\a.txt", "first.txt"}), 0);
    EXPECT_EQ(read("Docs/first.txt"), "alpha");
    EXPECT_EQ(zavro({"rename", "\\Docs\\first.txt", "bad|name"}), 1);
    EXPECT_EQ(zavro({"rename", "\\Docs\\first.txt", "\\Backup\\moved.txt"}), 0);
    EXPECT_EQ(read("Backup/moved.txt"), "alpha");
    EXPECT_EQ(zavro({"rename", "\\Docs\\missing.txt", "x.txt"}), 1);
}

// A write that fails midway (the file-size limit stands in for a full disk) leaves no partial
// copy, and a move across volumes keeps its source.
TEST_F(FileCommandsTest, FailedCopiesLeaveNoPartialFileAndKeepTheSource) {
    const std::string big(4 << 20, 'z');
    write("Docs/big.bin", big);
    const auto card = m_dir / "card";
    std::filesystem::create_directories(card);
    ASSERT_EQ(zavro({"bin", "list"}), 0);  // the device is set up on first use
    std::ofstream(m_dir / "device" / "mounts.ini", std::ios::app)
        << "\n[\\Card]\nhost = " << card.string() << "\noptions = card\n";
    const auto limited = [&](const std::vector<std::string>& args) {
        std::vector<std::string> shell{"-c", "trap '' XFSZ; ulimit -f 2048; exec \"$0\" \"$@\"",
                                       builtProgram("zavro").string()};
        shell.insert(shell.end(), args.begin(), args.end());
        return runProgram("/bin/sh", shell, {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
    };
    EXPECT_EQ(limited({"cp", "\\Docs\\big.bin", "\\Backup"}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(store() / "Backup" / "big.bin"));
    EXPECT_EQ(read("Docs/big.bin"), big);

    const auto moved = limited({"mv", "\\Docs\\big.bin", "\\Card"});
    EXPECT_EQ(moved.exitCode, 1) << moved.err;
    EXPECT_FALSE(std::filesystem::exists(card / "big.bin"));
    EXPECT_EQ(read("Docs/big.bin"), big);
    // Without the limit the same move goes through.
    EXPECT_EQ(zavro({"mv", "\\Docs\\big.bin", "\\Card"}), 0);
    EXPECT_EQ(std::filesystem::file_size(card / "big.bin"), big.size());
    EXPECT_FALSE(std::filesystem::exists(store() / "Docs" / "big.bin"));
}

TEST_F(FileCommandsTest, HostPathsOutsideTheDeviceAreRefused) {
    const auto outside = m_dir / "outside.txt";
    std::ofstream(outside) << "keep me";
    EXPECT_EQ(zavro({"rm", outside.string(), "--yes"}), 1);
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(zavro({"cp"}), 2);
    EXPECT_EQ(zavro({"rm", "\\Docs", "--yes", "--no"}), 2);
}

}  // namespace
}  // namespace zavro::cli
