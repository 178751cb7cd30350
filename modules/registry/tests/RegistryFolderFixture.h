#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileOperations.h"
#include "core/ShellMalloc.h"
#include "platform/registry/Key.h"
#include "testing/TestDevice.h"

// The registry opened as folders through the core, as every browser opens it: the built module
// installed on a test device, keys and values written to the device's own registry.
namespace zavro::registryfolders::testing {

// The host of commands in tests: answers from a script, and a record of what it was told.
class RecordingHost final : public core::CommandHost, public core::CopyLoopControl {
public:
    core::CopyLoopControl& copyLoop() override { return *this; }
    core::Answer confirm(std::uint32_t kind, WStringView path, WStringView second) override;
    bool reportError(std::uint32_t, WStringView, ErrorCode) override { return false; }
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

    std::deque<core::Answer> answers;  // in turn; when none is left, No
    std::vector<std::pair<std::uint32_t, WString>> confirmed;
    std::vector<std::pair<std::uint32_t, WString>> changes;
    std::vector<WString> questions;
    std::vector<WString> messages;
    bool askAnswer = true;
    ui::WindowHandle owner{};
};

class RegistryFolderTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A key of HKEY_LOCAL_MACHINE (made with every level) and a value in it.
    static registry::Key key(WStringView path);
    static void setString(WStringView keyPath, WStringView name, WStringView text);
    static void setDword(WStringView keyPath, WStringView name, std::uint32_t value);
    static void setOption(WStringView name, std::uint32_t value);

    // The item of a path ("\HKEY_LOCAL_MACHINE\Software\..."), through the core.
    [[nodiscard]] static core::ItemPtr item(WStringView path);
    // A text of each item of a folder's listing, in listing order ("(missing)" for no folder).
    [[nodiscard]] static std::vector<std::string> listing(
        WStringView folder, std::uint32_t flags = 0xFFFF | 0x100000, std::uint32_t type = 7);
    [[nodiscard]] static std::string text(const Pidl& item, std::uint32_t type);

    // Runs a command of the core's file-operation object on items, as the list runs it.
    int invoke(std::uint32_t command, const std::vector<WString>& items, const void* target);
    int invokeInto(std::uint32_t command, const std::vector<WString>& items, WStringView folder);

    zavro::testing::TestDevice m_device;
    std::deque<core::Answer> m_answers;
    bool m_askAnswer = true;
    ui::WindowHandle m_owner{};  // of the commands' windows and what they ask of it
    std::vector<std::pair<std::uint32_t, WString>> m_confirmed;
    std::vector<WString> m_messages;
    std::vector<WString> m_questions;
};

}  // namespace zavro::registryfolders::testing
