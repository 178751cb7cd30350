/*
 * Sets up the shared ground for the archive tests. Helpers run an external tool or a Python
 * program in a folder and fail the test on a nonzero exit. EventLog turns the engine's event
 * callback into recorded lists and scripted answers. ArchiveTest writes a fixed tree of sample
 * files, gives every one the same time, and then binds the log as the engine's callback. The
 * callback captures the log by pointer, so it is installed in SetUp and cleared in TearDown. Tests
 * may change the log's answer fields between runs.
 */
#include "ArchiveFixture.h"

#include <random>

#include "testing/RunProgram.h"

namespace zavro::zip::testing {

void runTool(const std::filesystem::path& folder, const std::vector<std::string>& command) {
    // The -c program runs sys.argv[2:] as an argument list in the folder sys.argv[1] and exits
    // with that command's code, so the command never passes through a shell.
    std::vector<std::string> args = {
        "-c",
        "import subprocess, sys; sys.exit(subprocess.run(sys.argv[2:], "
        "cwd=sys.argv[1]).returncode)",
        folder.string()};
    args.insert(args.end(), command.begin(), command.end());
    const auto output = zavro::testing::runProgram("/usr/bin/python3", args);
    // A fatal assertion here returns only from this helper; the calling test keeps running after
    // the failure is recorded.
    ASSERT_EQ(output.exitCode, 0) << command[0] << ": " << output.out << output.err;
}

void runPython(const std::filesystem::path& folder, const std::string& program) {
    const auto output =
        zavro::testing::runProgram("/usr/bin/python3", {"-c", program, folder.string()});
    ASSERT_EQ(output.exitCode, 0) << output.out << output.err;
}

ArchiveEvent EventLog::receiver() {
    // The lambda keeps this, so the log has to stay alive as long as the callback is installed.
    return [this](int kind, char16_t* text, std::intptr_t value) -> std::intptr_t {
        switch (kind) {
            case event::ListEntry:
                listed.push_back({text, *reinterpret_cast<const ListRecord*>(value)});
                return 0;
            case event::Comment:
                comments.emplace_back(text);
                return 0;
            case event::UnzipProgress:
                // A null text marks a byte-count report. stopAfterReports of -1 never stops and 0
                // answers 1 (stop) on this report. A positive value counts down, so 2 lets two
                // reports pass and stops the third.
                if (text == nullptr) {
                    progressBytes += static_cast<std::uint64_t>(value);
                    if (stopAfterReports == 0)
                        return 1;
                    if (stopAfterReports > 0)
                        --stopAfterReports;
                } else if (value != 0) {
                    started.emplace_back(text);
                }
                return 0;
            case event::UnzipExists:
                existing.emplace_back(text);
                return existsAnswer;
            case event::Password:
            case event::PasswordRetry: {
                passwordKinds.push_back(kind);
                if (passwords.empty())
                    return 0;
                const WString password = passwords.front();
                passwords.pop_front();
                // The next queued password and a terminating zero are written into the engine's
                // text buffer, and 1 tells the engine an answer was given.
                std::copy(password.begin(), password.end(), text);
                text[password.size()] = 0;
                return 1;
            }
            default:
                return 0;
        }
    };
}

void ArchiveTest::SetUp() {
    // A fixed seed makes b.bin the same bytes on every run.
    std::mt19937 random(7);
    m_bigContent.resize(100000);
    // Half random, half repeated: neither stored nor trivially compressed.
    for (std::size_t i = 0; i < m_bigContent.size(); ++i) {
        m_bigContent[i] = i < 50000 ? static_cast<char>(random()) : static_cast<char>('a' + i % 7);
    }
    std::string text;
    // 1000 lines of 15 characters make a.txt 15000 bytes.
    for (int i = 0; i < 1000; ++i)
        text += "hello, archive\n";
    zavro::testing::TestDevice::writeHostFile(source() / "a.txt", text);
    zavro::testing::TestDevice::writeHostFile(source() / "sub" / "b.bin", m_bigContent);
    zavro::testing::TestDevice::writeHostFile(source() / "sub" / "deeper" / "c.txt", "c");
    std::filesystem::create_directories(source() / "empty");
    // A fixed, even time (DOS times step by two seconds): 2001-09-09 01:46:40 UTC.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source())) {
        std::filesystem::last_write_time(
            entry.path(), std::filesystem::file_time_type::clock::from_sys(
                              std::chrono::sys_seconds(std::chrono::seconds(1000000000))));
    }
    setArchiveEvent(m_log.receiver());
}

void ArchiveTest::TearDown() {
    setArchiveEvent({});
}

ZipEngineResult ArchiveTest::unzipRun(const WString& archive, std::uint32_t options,
                                      const WString& destination, std::vector<WString> names,
                                      const WString& prefix) {
    return UnzipRun(archive, options, destination, names, prefix);
}

}  // namespace zavro::zip::testing
