#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "FtpServers.h"
#include "core/CollectItems.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "ftp/FtpLocationStore.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"
#include "support/ProgressMessages.h"

// FTP locations as folders, through the core and the built module as every browser reaches them:
// the module installed on a test device, one location on a pyftpdlib server of each test's own.
namespace zavro::ftp::testing {

namespace cmd = core::command;
namespace fsys = std::filesystem;

inline constexpr WStringView kLocation = u"Сервер";
inline constexpr std::uint32_t kConnect = 30307;
inline constexpr std::uint32_t kDisconnect = 30308;

// What a command sent to the progress display; it stops the command at the step asked for.
class RecordedProgress final : public support::ProgressSink {
public:
    struct Message {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) noexcept override {
        messages.push_back({message, wParam, lParam});
        const bool step = message == support::msg::ProgressMainPos ||
                          message == support::msg::ProgressMainRange;
        return step && ++steps == stopAtStep ? 1 : 0;
    }

    std::vector<Message> messages;
    std::size_t steps = 0;
    std::size_t stopAtStep = 0;  // 0: never
};

// Answers from a script (none left: yes), and what it was told.
class ScriptedHost final : public core::CommandHost, public core::CopyLoopControl {
public:
    core::CopyLoopControl& copyLoop() override { return *this; }
    support::ProgressSink* progress() override { return &recordedProgress; }
    core::Answer confirm(std::uint32_t, WStringView, WStringView) override {
        if (answers.empty())
            return core::Answer::Yes;
        const core::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool reportError(std::uint32_t, WStringView, ErrorCode) override { return false; }
    void notify(std::uint32_t change, WStringView path) override {
        changes.emplace_back(change, WString(path));
    }
    bool ask(WStringView question, WStringView) override {
        messages.emplace_back(question);
        return false;
    }
    void inform(WStringView text, WStringView) override { messages.emplace_back(text); }
    void reportFailure(WStringView text) override { messages.emplace_back(text); }
    void showProperties(std::span<const WString>) override {}
    [[nodiscard]] ui::WindowHandle ownerWindow() const override { return owner; }

    ui::WindowHandle owner = ui::kNoWindow;
    std::deque<core::Answer> answers;
    std::vector<std::pair<std::uint32_t, WString>> changes;
    std::vector<WString> messages;
    RecordedProgress recordedProgress;
};

class FtpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::MountTable::addMount(
                        {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
                        .ok());
        ASSERT_TRUE(core::installModule(u"\\Program Files\\Build\\FtpSites.dll"));
        m_server = std::make_unique<Pyftpdlib>(m_dropAfter);
        FtpLocation location = FtpLocation::named(WString(kLocation));
        location.host = u"127.0.0.1";
        location.port = m_server->port();
        location.user = u"tester";
        location.password = u"p@ss:w";
        location.passive = true;
        ASSERT_EQ(storeLocation(location, true), saveMessage::Saved);
    }
    // The module keeps its connections for the process: the next test has a server of its own.
    void TearDown() override { (void)invoke(kDisconnect, {at()}, nullptr); }

    static WString at(WStringView below = {}) {
        return u"\\" + WString(kLocation) + (below.empty() ? WString() : u"\\" + WString(below));
    }
    fsys::path served(const std::string& below) const { return m_server->root() / below; }
    fsys::path local(const std::string& below) const { return m_device.store() / below; }

    // The names a folder lists, in listing order; `open` as a path walked on the command line.
    static std::vector<std::string> names(WStringView folder, bool open = false) {
        std::vector<std::string> result;
        const core::ItemPtr item = core::itemOfPath(folder);
        if (!item)
            return {"(missing)"};
        const std::uint32_t flags =
            shell::enumerate::NoFilter | (open ? shell::enumerate::Open : 0);
        for (const core::ItemPtr& child : core::collectItems(*item, flags)) {
            char16_t buffer[300];
            result.push_back(text::toUtf8(child->folder->GetItemText(
                child.get(), shell::itemText::NameWithExtension, buffer, 300)));
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // Runs a command of the core's file-operation object, as the list runs it.
    int invoke(std::uint32_t command, const std::vector<WString>& paths, const void* target) {
        std::vector<core::ItemPtr> owned;
        std::vector<Pidl*> items;
        for (const WString& path : paths) {
            owned.push_back(core::itemOfPath(path));
            if (!owned.back())
                return -100;
            items.push_back(owned.back().get());
        }
        auto host = std::make_unique<ScriptedHost>();
        host->answers = std::move(m_answers);
        host->owner = m_owner;
        host->recordedProgress.stopAtStep = m_stopAtStep;
        ScriptedHost& recorder = *host;
        const core::ObjectPtr<ZShellFileOperation> operation(
            core::makeFileOperation(std::move(host), items, 0));
        const int result = operation->InvokeCommand(command, target, 0);
        m_messages = recorder.messages;
        m_progress = recorder.recordedProgress.messages;
        return result;
    }
    int invokeInto(std::uint32_t command, const std::vector<WString>& paths, WStringView folder) {
        const core::ItemPtr target = core::itemOfPath(folder);
        return target ? invoke(command, paths, target.get()) : -100;
    }

    TestDevice m_device;
    std::unique_ptr<Pyftpdlib> m_server;
    std::size_t m_dropAfter = 0;  // set before SetUp: the server's first download breaks off
    std::deque<core::Answer> m_answers;
    std::vector<WString> m_messages;
    std::vector<RecordedProgress::Message> m_progress;
    std::size_t m_stopAtStep = 0;  // the progress step at which the user stops a command
    ui::WindowHandle m_owner = ui::kNoWindow;  // the window commands are given from, if any
};

}  // namespace zavro::ftp::testing
