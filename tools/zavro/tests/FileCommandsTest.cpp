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
    int zavro(std::vector<std::string> args) {
        const auto result = runProgram(builtProgram("zavro"), args,
                                       {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
        return result.exitCode;
    }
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
    // Without --yes and without a terminal, nothing is deleted.
    EXPECT_EQ(zavro({"rm", "\\Backup"}), 0);
    EXPECT_TRUE(std::filesystem::exists(store() / "Backup"));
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
