/*
 * These tests run the built Explorer.exe as separate processes, each on a device folder inside a
 * temp dir, with --headless. The first copy is spawned with posix_spawn and kept running. Other
 * starts run to completion through runProgram, and their exit codes, errors and screenshots are
 * checked. storedFolder reads the registry database the program writes, and TearDown kills a first
 * copy still alive.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/registry/Settings.h"
#include "platform/registry/Store.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

// The process environment, passed to posix_spawn so the first copy inherits it.
extern char** environ;

// The program as people start it from a shell: one copy per device, a second start handing its
// folder over, and the settings written back when the session ends it.
namespace zavro::explorer {
namespace {

using testing::builtProgram;
using testing::runProgram;

class ExplorerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without XDG_RUNTIME_DIR the device keeps its runtime folder inside itself.
        std::filesystem::create_directories(device() / "store" / "Temp");
        // Gives each start a file inside the device for the tests to name.
        std::ofstream(device() / "store" / "Temp" / "a.txt") << "a";
    }
    void TearDown() override {
        // m_first is nonzero only while a spawned first copy has not been reaped by
        // terminateFirst.
        if (m_first > 0) {
            kill(m_first, SIGKILL);
            waitpid(m_first, nullptr, 0);
        }
    }

    std::filesystem::path device() const { return m_temp / "device"; }

    std::vector<std::string> options() const {
        return {"--device", device().string(), "--headless"};
    }

    // Starts a copy that keeps running, and waits until its window can be found.
    void startFirst() {
        const std::string program = builtProgram("Explorer.exe").string();
        std::vector<std::string> args = {program};
        for (const std::string& option : options())
            args.push_back(option);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&m_first, program.c_str(), nullptr, nullptr, argv.data(), environ),
                  0);
        const auto windows = device() / "run" / "windows";
        for (int attempt = 0; attempt < 200; ++attempt) {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(windows, ignored)) {
                if (entry.path().extension() == ".win")
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        FAIL() << "the first copy shows no window";
    }

    // Ends the first copy as a session's end does, and tells how it ended.
    int terminateFirst() {
        // SIGTERM stands for the session's end. The result is the exit status, or -1 if the copy
        // died from a signal. Clearing m_first stops TearDown from killing it again.
        kill(m_first, SIGTERM);
        int status = 0;
        waitpid(m_first, &status, 0);
        m_first = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Returns nullopt when the database, the key or the value is missing.
    std::optional<WString> storedFolder() {
        auto store = registry::Store::open(device() / "registry.db");
        if (!store)
            return std::nullopt;
        auto key = (*store)->root(registry::RootKey::LocalMachine)
                       .open(u"Software\\ZAVRO\\Explorer\\Options");
        return key ? registry::readString(*key, u"OpenFolder") : std::nullopt;
    }

    testing::TempDir m_temp;
    pid_t m_first = 0;
};

TEST_F(ExplorerProgramTest, ASecondStartHandsItsFolderToTheFirstWindow) {
    startFirst();
    auto args = options();
    args.insert(args.end(), {"--screenshot", (m_temp / "second.png").string(),
                             (device() / "store" / "Temp").string()});
    // The second start carries --screenshot, so a missing picture shows it made no window of its
    // own.
    const auto second = runProgram(builtProgram("Explorer.exe"), args);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // The second copy made no window of its own.
    EXPECT_FALSE(std::filesystem::exists(m_temp / "second.png"));
    // Gives the first copy time to take the handed-over folder before it is ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Ended by a signal, the first copy still writes back the folder it shows.
    EXPECT_EQ(terminateFirst(), 0);
    EXPECT_EQ(storedFolder(), WString(u"\\Temp"));
}

TEST_F(ExplorerProgramTest, SaysWhenAPathLiesOutsideTheDevice) {
    auto args = options();
    args.push_back((m_temp / "elsewhere").string());
    const auto result = runProgram(builtProgram("Explorer.exe"), args);
    // A path outside the device ends the program with exit code 2 and a message naming the cause.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("outside the device"), std::string::npos) << result.err;
}

TEST_F(ExplorerProgramTest, AMissingEncryptedFileIsAnError) {
    auto args = options();
    args.push_back("\\Temp\\missing.zxf");
    const auto result = runProgram(builtProgram("Explorer.exe"), args);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("missing.zxf"), std::string::npos) << result.err;
}

TEST_F(ExplorerProgramTest, StartsFromAHostPathAndAFileUri) {
    for (const std::string& path : {(device() / "store" / "Temp").string(),
                                    "file://" + (device() / "store" / "Temp" / "a.txt").string()}) {
        auto args = options();
        args.insert(args.end(), {"--screenshot", (m_temp / "shot.png").string(), path});
        const auto result = runProgram(builtProgram("Explorer.exe"), args);
        EXPECT_EQ(result.exitCode, 0) << path << result.err;
        EXPECT_TRUE(std::filesystem::exists(m_temp / "shot.png")) << path;
        std::filesystem::remove(m_temp / "shot.png");
    }
}

TEST_F(ExplorerProgramTest, RunsFromAnInstallIntoAPrefixOfTheUsersChoice) {
    const auto prefix = m_temp / "prefix";
    // Installs the build into a fresh prefix, checks the library and desktop entry, then runs the
    // installed program from there.
    const auto install = runProgram("/usr/bin/cmake", {"--install", ZAVRO_BINARY_DIR, "--prefix",
                                                       prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_TRUE(std::filesystem::exists(prefix / "lib" / "zavro" / "NamespaceCore.dll"));
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "applications" /
                                        "zavro-explorer.desktop"));
    auto args = options();
    args.insert(args.end(), {"--screenshot", (m_temp / "installed.png").string()});
    const auto result = runProgram(prefix / "bin" / "zavro-explorer", args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(m_temp / "installed.png"));
}

}  // namespace
}  // namespace zavro::explorer
