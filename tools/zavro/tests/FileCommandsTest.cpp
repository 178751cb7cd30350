#include <cstring>
#include <fstream>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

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

// A copy opens the folders it copies files between once, and closes them before it goes deeper:
// a tree deeper than the process may hold descriptors open still copies whole.
TEST_F(FileCommandsTest, ADeepTreeCopiesWithFewDescriptors) {
    std::string folder = "Deep";
    for (int level = 0; level < 40; ++level) {
        folder += "/L" + std::to_string(level);
        std::filesystem::create_directories(store() / folder);
        write(folder + "/f.txt", std::to_string(level));
    }
    std::vector<std::string> shell{"-c", "ulimit -n 48; exec \"$0\" \"$@\"",
                                   builtProgram("zavro").string(), "cp", "\\Deep", "\\Backup"};
    const auto copied =
        runProgram("/bin/sh", shell, {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(read("Backup/" + folder + "/f.txt"), "39");
    EXPECT_EQ(read("Backup/Deep/L0/f.txt"), "0");
}

TEST_F(FileCommandsTest, HostPathsOutsideTheDeviceAreRefused) {
    const auto outside = m_dir / "outside.txt";
    std::ofstream(outside) << "keep me";
    EXPECT_EQ(zavro({"rm", outside.string(), "--yes"}), 1);
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(zavro({"cp"}), 2);
    EXPECT_EQ(zavro({"rm", "\\Docs", "--yes", "--no"}), 2);
}

// The names the recycle bin's index holds, read the way the bin reads it; fails the test when
// the index is not whole.
std::multiset<std::string> indexedNames(const std::filesystem::path& index) {
    std::ifstream in(index, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    std::multiset<std::string> names;
    EXPECT_GE(bytes.size(), 16u);
    if (bytes.size() < 16)
        return names;
    EXPECT_EQ(u32(0), 0xEEBBCCAAu);
    const std::uint32_t count = u32(4);
    const std::uint32_t slots = u32(8);
    EXPECT_LE(count, slots);
    EXPECT_GE(bytes.size(), 16 + std::size_t{slots} * 12);
    for (std::uint32_t i = 0; i < count && 16 + (i + 1) * 12 <= bytes.size(); ++i) {
        std::size_t at = u32(16 + i * 12 + 8);
        std::string path;
        for (; at + 1 < bytes.size() && (bytes[at] || bytes[at + 1]); at += 2)
            path.push_back(bytes[at]);  // the test's names are ASCII
        EXPECT_LT(at + 1, bytes.size()) << "a path runs past the end";
        names.insert(path.substr(path.rfind('\\') + 1));
    }
    return names;
}

// A deletion killed at any moment leaves a whole index that still lists every file it had
// recorded; at most the file being moved when the kill came lacks its entry.
TEST_F(FileCommandsTest, KillingADeletionLeavesAWholeIndex) {
    const auto bin = store() / "~Recycled";
    std::set<std::string> everyName;
    for (int round = 0; round < 6; ++round) {
        const std::string folder = "Batch" + std::to_string(round);
        std::filesystem::create_directories(store() / folder);
        // Half the names come back in every round: their older files and entries leave the bin.
        for (int i = 0; i < 2000; ++i) {
            const std::string name = (i % 2 ? std::string("s") : "r" + std::to_string(round)) +
                                     "_" + std::to_string(i) + ".txt";
            write(folder + "/" + name, "x");
            everyName.insert(name);
        }
        const std::string program = builtProgram("zavro").string();
        const std::string device = "ZAVRO_DEVICE=" + (m_dir / "device").string();
        const std::string path = "\\" + folder;
        const char* argv[] = {program.c_str(), "rm", "--yes", path.c_str(), nullptr};
        const char* envp[] = {device.c_str(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr,
                              const_cast<char* const*>(argv), const_cast<char* const*>(envp)),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + 15 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        if (!std::filesystem::exists(bin / "~Recycle.zrb"))
            continue;
        const std::multiset<std::string> indexed = indexedNames(bin / "~Recycle.zrb");
        std::size_t unindexed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(bin)) {
            const std::string name = entry.path().filename().string();
            if (everyName.contains(name) && !indexed.contains(name))
                ++unindexed;
        }
        EXPECT_LE(unindexed, static_cast<std::size_t>(round + 1)) << "round " << round;
        for (const std::string& name : indexed)
            EXPECT_TRUE(std::filesystem::exists(bin / name)) << name;
    }
}

}  // namespace
}  // namespace zavro::cli
