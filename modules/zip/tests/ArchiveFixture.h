#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/TestDevice.h"
#include "zip/ZipEngine.h"

namespace zavro::zip::testing {

// Runs a tool in a folder (argument vector, no shell) and fails the test when it fails.
void runTool(const std::filesystem::path& folder, const std::vector<std::string>& command);

// Runs a Python program that gets the folder as sys.argv[1].
void runPython(const std::filesystem::path& folder, const std::string& program);

// What the engine reported through ArchiveEvent, and the answers it gets.
struct EventLog {
    struct Listed {
        WString name;
        ListRecord record;
    };
    std::vector<Listed> listed;
    std::vector<WString> comments;
    std::vector<int> passwordKinds;
    std::deque<WString> passwords;  // answered in turn; none left answers 0
    std::vector<WString> existing;  // files the engine asked about
    std::intptr_t existsAnswer = kAnswerSkip;
    std::uint64_t progressBytes = 0;
    std::vector<WString> started;
    int stopAfterReports = -1;  // answer "stop" to this progress report

    ArchiveEvent receiver();
};

// A test device with a folder of sample files ("src": a.txt, sub/b.bin, sub/deeper/c.txt and
// the empty folder "empty") and an event log bound to the engine.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::filesystem::path docs() const { return m_device.store() / "My Documents"; }
    [[nodiscard]] std::filesystem::path source() const { return docs() / "src"; }

    ZipEngineResult unzipRun(const WString& archive, std::uint32_t options,
                             const WString& destination = {}, std::vector<WString> names = {},
                             const WString& prefix = {});

    zavro::testing::TestDevice m_device;
    EventLog m_log;
    std::string m_bigContent;  // the content of sub/b.bin
};

}  // namespace zavro::zip::testing
