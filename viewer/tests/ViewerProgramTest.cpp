/*
 * Runs the built viewer program as a child process in headless mode, passing host paths the way a
 * shell would. The fixture's view helper points the program at a device folder and a screenshot
 * file inside a temporary folder. A successful open shows as exit code 0 plus a non-empty
 * screenshot. A refused open shows as exit code 255, with the path and the reason on standard
 * error and no screenshot.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

// The program as a person starts it from a shell: host paths, relative or anywhere.
namespace zavro::viewer {
namespace {

using testing::builtProgram;
using testing::runProgram;

class ViewerProgramTest : public ::testing::Test {
protected:
    // Every run in a test shares the same device folder and screenshot path, so a later check sees
    // what an earlier run wrote.
    testing::ProgramOutput view(const std::string& file) {
        return runProgram(builtProgram("QuickView.exe"),
                          {"--device", (m_temp / "device").string(), "--headless", "--screenshot",
                           (m_temp / "shot.png").string(), file});
    }
    testing::TempDir m_temp;
};

TEST_F(ViewerProgramTest, OpensAHostFileOutsideEveryMount) {
    const auto file = m_temp / "outside" / "notes.txt";
    std::filesystem::create_directories(file.parent_path());
    // The file lies outside the device folder, so the program has to open the host path directly.
    std::ofstream(file) << "read me";
    const auto result = view(file.string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(std::filesystem::file_size(m_temp / "shot.png"), 0u);

    // The file URI form of the same path must open too.
    const auto uri = view("file://" + file.string());
    EXPECT_EQ(uri.exitCode, 0) << uri.err;
}

TEST_F(ViewerProgramTest, SaysWhyAFileCannotBeOpened) {
    struct Case {
        std::string file;
        std::string reason;
    };
    std::filesystem::create_directories(m_temp / "folder");
    const Case cases[] = {
        {(m_temp / "missing.txt").string(), "cannot find the file"},
        {(m_temp / "folder").string(), "directory name is invalid"},
    };
    for (const Case& c : cases) {
        const auto result = view(c.file);
        // Both a missing file and a folder end the program with exit code 255.
        EXPECT_EQ(result.exitCode, 255) << c.file;
        EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        // Checked after each case: no screenshot may appear for a refused file, since all cases
        // share the one path.
        EXPECT_FALSE(std::filesystem::exists(m_temp / "shot.png"));
    }
}

}  // namespace
}  // namespace zavro::viewer
