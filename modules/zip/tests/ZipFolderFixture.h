#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileOperations.h"
#include "core/ShellMalloc.h"
#include "testing/TestDevice.h"

// Archives opened as folders through the core, as every browser opens them: the built module
// installed on a test device, zip files made with Info-ZIP zip in its store.
namespace zavro::zip::testing {

// The host of commands in tests: answers from a script, and a record of what it was told.
class RecordingHost final : public core::CommandHost, public core::CopyLoopControl {
public:
    core::CopyLoopControl& copyLoop() override { return *this; }
    core::Answer confirm(std::uint32_t kind, WStringView path, WStringView second) override;
    bool reportError(std::uint32_t, WStringView path, ErrorCode) override {
        errors.emplace_back(path);
        return false;
    }
    void notify(std::uint32_t change, WStringView path) override {
        changes.emplace_back(change, WString(path));
    }
    bool ask(WStringView question, WStringView) override {
        questions.emplace_back(question);
        return askAnswer;
    }
    void inform(WStringView text, WStringView caption) override {
        messages.push_back(WString(caption) + u": " + WString(text));
    }
    void reportFailure(WStringView text) override { messages.emplace_back(text); }
    void showProperties(std::span<const WString>) override {}
    [[nodiscard]] ui::WindowHandle ownerWindow() const override { return owner; }

    ui::WindowHandle owner{};  // none: the questions go to confirm

    std::deque<core::Answer> answers;  // in turn; when none is left, No
    std::vector<WString> confirmed;
    std::vector<WString> errors;
    std::vector<std::pair<std::uint32_t, WString>> changes;
    std::vector<WString> questions;
    std::vector<WString> messages;
    bool askAnswer = true;
};

class ZipFolderTest : public ::testing::Test {
protected:
    void SetUp() override;

    [[nodiscard]] std::filesystem::path store() const { return m_device.store(); }
    // Makes \name.zip in the store from files (path, content) with Info-ZIP zip; a path ending
    // in "/" is a folder, which gets entries of its own only with `folderEntries`.
    void makeArchive(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files,
                     bool folderEntries = false);
    // The item of a device path, through the core and then the namespaces below it.
    [[nodiscard]] core::ItemPtr item(WStringView path);
    // The names (text type 7) of a folder's listing, in listing order.
    [[nodiscard]] std::vector<std::string> names(WStringView folder,
                                                 std::uint32_t flags = 0xFFFF | 0x100000);
    // Runs a command of the core's file-operation object on items, as the list runs it.
    int invoke(std::uint32_t command, const std::vector<WString>& items, const void* target,
               std::uint32_t options = 0);
    int invokeInto(std::uint32_t command, const std::vector<WString>& items, WStringView folder);
    // Entry names as a peer tool lists them.
    [[nodiscard]] std::string peerListing(const std::string& archive,
                                          const std::vector<std::string>& command);

    zavro::testing::TestDevice m_device;
    RecordingHost* m_host = nullptr;  // of the last command
    ui::WindowHandle m_owner{};        // of the next commands
    std::deque<core::Answer> m_answers;
    std::vector<WString> m_messages;
    std::vector<WString> m_confirmed;
    bool m_askAnswer = true;            // of the next commands' questions
    std::vector<WString> m_questions;   // of the last command
};

}  // namespace zavro::zip::testing
