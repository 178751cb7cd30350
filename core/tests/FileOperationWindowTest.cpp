/*
 * Drives file operations created through a folder's CreateItemObject with a real owner window. The
 * owner's window procedure records the confirmation and change records it receives and answers
 * from a shared log. SetUp registers and creates the owner and points the global g_log at the
 * fixture's log, because the free window procedure can reach no other state; TearDown clears it.
 * The cases cover answer records, option flags, the progress window, recycle-bin trimming, the
 * properties dialog, menus and the recycle-bin settings page.
 */
#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/PropertyPages.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// What the owner window was sent, and how it answers confirmations.
struct OwnerLog {
    // Each confirmation is stored as its kind and the path it asks about. seconds holds the
    // record's second path, or an empty string when there is none.
    std::vector<std::pair<std::uint32_t, WString>> confirmations;  // kind, path
    std::vector<WString> seconds;
    std::vector<std::pair<std::uint32_t, WString>> changes;
    bool yes = true;
    // Copied into each record's toAll field. In the first test, -1 cancels the operation.
    std::int32_t toAll = 0;
    std::size_t topLevelWhileChanging = 0;  // windows on screen at a change: the progress window
};
OwnerLog* g_log = nullptr;

// A confirmation returns 1 for yes and 0 for no, and changes always return 0. Every other message
// goes to the default procedure.
ui::LResult ownerProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) {
    if (message == ownerMessage::Confirm) {
        auto* record = reinterpret_cast<ZShellConfirmRecord*>(lParam);
        g_log->confirmations.emplace_back(record->kind, record->path);
        g_log->seconds.emplace_back(record->second ? record->second : u"");
        record->toAll = g_log->toAll;
        return g_log->yes ? 1 : 0;
    }
    if (message == ownerMessage::Changed) {
        const auto* record = reinterpret_cast<const ZShellChangeRecord*>(lParam);
        g_log->changes.emplace_back(record->info.event, record->info.path);
        // Keeps the largest number of top-level windows seen during any change, so a progress
        // window that has already closed is still counted.
        g_log->topLevelWhileChanging =
            std::max(g_log->topLevelWhileChanging, ui::topLevelWindows().size());
        return 0;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

class FileOperationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        ui::WindowClass owner;
        owner.name = u"TestOwner";
        owner.proc = &ownerProc;
        ui::registerClass(owner);
        ui::CreateParams params;
        params.className = u"TestOwner";
        params.text = u"owner";
        params.style = ui::style::Popup | ui::style::Visible;
        params.rect = {0, 0, 480, 640};
        m_owner = ui::createWindow(params);
    }
    void TearDown() override { g_log = nullptr; }

    // Either the item list or the target must be non-empty, because the folder comes from the
    // first item or, when there are none, from the target. The options reach the operation through
    // the parameter passed to CreateItemObject.
    int run(std::uint32_t command, const std::vector<WString>& paths, const WString& target,
            std::uint32_t options = 0) {
        const FileItems files(paths);
        Pidl* targetItem = nullptr;
        if (!target.empty()) {
            EXPECT_EQ(ZShellCreateFilePidl(target.c_str(), &targetItem), 0);
        }
        ItemPtr ownedTarget(targetItem);
        const std::vector<Pidl*>& items = files.items;
        ZShellFolder* folder = items.empty() ? targetItem->folder : items[0]->folder;
        void* object = nullptr;
        std::uintptr_t parameter = options;
        EXPECT_EQ(folder->CreateItemObject(
                      m_owner, static_cast<std::uint32_t>(items.size()), items.data(),
                      shell::object::id(shell::object::FileOperation), &parameter, &object),
                  0);
        auto* operation = static_cast<ZShellFileOperation*>(object);
        const int result = operation->InvokeCommand(command, targetItem, 0);
        operation->Release();
        return result;
    }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    OwnerLog m_log;
    ui::WindowHandle m_owner{};
};

TEST_F(FileOperationWindowTest, ConfirmationsAndChangesReachTheOwnerAsRecords) {
    TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "new");
    TestDevice::writeHostFile(m_device.store() / "My Documents" / "a.txt", "old");
    EXPECT_EQ(run(command::Copy, {u"\\Temp\\a.txt"}, u"\\My Documents"), 0);
    ASSERT_EQ(m_log.confirmations.size(), 1u);
    // For an overwrite, the record names the destination as its path and the source as its second
    // path.
    EXPECT_EQ(m_log.confirmations[0], std::make_pair(2u, WString(u"\\My Documents\\a.txt")));
    EXPECT_EQ(m_log.seconds[0], u"\\Temp\\a.txt");
    EXPECT_EQ(m_log.changes.back(),
              std::make_pair(change::FolderContentsChanged, WString(u"\\My Documents")));

    // A cancel answer (-1) stops the operation before the file goes.
    m_log.toAll = -1;
    EXPECT_NE(run(command::Delete, {u"\\Temp\\a.txt"}, {}), 0);
    EXPECT_TRUE(std::filesystem::exists(m_device.store() / "Temp" / "a.txt"));

    // Option 0x4 answers yes without asking; 0x2 keeps the owner uninformed.
    m_log = OwnerLog();
    // AnswerYes deletes without any confirmation, and NoNotifications keeps even the change
    // records away from the owner.
    EXPECT_EQ(
        run(command::Delete, {u"\\Temp\\a.txt"}, {}, fileop::AnswerYes | fileop::NoNotifications),
        0);
    EXPECT_TRUE(m_log.confirmations.empty());
    EXPECT_TRUE(m_log.changes.empty());
    EXPECT_FALSE(std::filesystem::exists(m_device.store() / "Temp" / "a.txt"));
}

// Asking for the recycle bin trims the bins to their limit, except for a dialog's tree.
TEST_F(FileOperationWindowTest, TheRecycleBinIsTrimmedUnlessADialogAsks) {
    ui::CreateParams params;
    params.className = ui::kDialogClass;
    params.style = ui::style::Popup;
    const ui::WindowHandle dialog = ui::createWindow(params);
    const auto bin = m_device.store() / "~Recycled";
    struct Case {
        ui::WindowHandle owner;
        bool binKept;
    };
    // When the request comes from a dialog, the bin is left alone. When it comes from the plain
    // owner, the bin is trimmed, and with recycling disabled the trim empties it. Saving the
    // settings as disabled before the lookup and as enabled after it gives each case the same
    // starting point.
    for (const Case& c : {Case{dialog, true}, Case{m_owner, false}}) {
        TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "x");
        ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\a.txt").ok());
        // With recycling switched off, a trim empties the bins.
        ASSERT_TRUE((recycle::Settings{true, 10}).save().ok());
        Pidl* item = nullptr;
        ASSERT_EQ(ZShellGetSpecialFolderLocation(c.owner, special::RecycleBin, &item), 0);
        ItemPtr owned(item);
        EXPECT_EQ(std::filesystem::exists(bin), c.binKept);
        ASSERT_TRUE((recycle::Settings{false, 10}).save().ok());
    }
    ui::destroyWindow(dialog);
}

TEST_F(FileOperationWindowTest, ManyFilesShowAProgressWindowUnlessOptionOneHidesIt) {
    std::vector<WString> paths;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        TestDevice::writeHostFile(m_device.store() / "Temp" / name, "x");
        paths.push_back(u"\\Temp\\" + text::fromUtf8(name));
    }
    // With NoProgress only the owner is on screen during changes. A plain 100-file delete adds a
    // progress window, which is gone again once the run returns.
    EXPECT_EQ(run(command::Copy, paths, u"\\My Documents", fileop::NoProgress), 0);
    EXPECT_EQ(m_log.topLevelWhileChanging, 1u);  // the owner alone
    EXPECT_EQ(run(command::Delete, paths, {}, fileop::AnswerYes), 0);
    EXPECT_EQ(m_log.topLevelWhileChanging, 2u);  // the owner and the progress window
    EXPECT_EQ(ui::topLevelWindows().size(), 1u);
}

TEST_F(FileOperationWindowTest, PropertiesShowTheItemAndOkWritesItsAttributes) {
    TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "12345");
    // The callback runs while the modal properties dialog waits. It checks the folder and size
    // texts, toggles the checkbox with that label and presses OK, so the run can return.
    ui::whenIdle([&] {
        EXPECT_NE(m_driver.findByText(ui::kNoWindow, u"\\Temp"), ui::kNoWindow);  // its folder
        EXPECT_NE(m_driver.findByText(ui::kNoWindow, u"5"), ui::kNoWindow);       // its size
        m_driver.tap(m_driver.findByText(ui::kNoWindow, u"Скрытый"));
        m_driver.tap(m_driver.findByText(ui::kNoWindow, u"OK"));
    });
    EXPECT_EQ(run(command::Properties, {u"\\Temp\\a.txt"}, {}), 0);
    const auto attributes = fs::getAttributes(u"\\Temp\\a.txt");
    ASSERT_TRUE(attributes.ok());
    EXPECT_TRUE(*attributes & fs::attr::Hidden);
    EXPECT_FALSE(*attributes & fs::attr::ReadOnly);
}

TEST_F(FileOperationWindowTest, MenusOfferWhatApplies) {
    TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "x");
    Pidl* item = nullptr;
    ASSERT_EQ(ZShellCreateFilePidl(u"\\Temp\\a.txt", &item), 0);
    ItemPtr owned(item);
    Pidl* items[] = {item};
    ZShellFileOperation* operation = makeFileOperation(m_owner, items, 0);
    // 0 means the command is offered and -1 that it is not.
    EXPECT_EQ(operation->QueryCommand(command::Copy), 0);
    EXPECT_EQ(operation->QueryCommand(command::Duplicate), 0);
    EXPECT_EQ(operation->QueryCommand(command::Restore), -1);
    EXPECT_EQ(operation->QueryCommand(command::Find), -1);
    const ui::MenuHandle menu = ui::createPopupMenu();
    // The background menu gets exactly two entries, with NewFolder first.
    EXPECT_EQ(operation->AddMenuItems(menu, 0, fileop::BackgroundMenu), 0);
    ASSERT_EQ(ui::menuItemCount(menu), 2);
    EXPECT_EQ(ui::menuItemId(menu, 0), static_cast<int>(command::NewFolder));
    ui::destroyMenu(menu);
    operation->Release();
}

TEST_F(FileOperationWindowTest, SettingsPageSavesTheLimitAndCheckingDisablesIt) {
    Pidl* bin = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(m_owner, special::RecycleBin, &bin), 0);
    ItemPtr owned(bin);
    void* object = nullptr;
    Pidl* items[] = {bin};
    ASSERT_EQ(
        bin->folder->CreateItemObject(
            m_owner, 1, items, shell::object::id(shell::object::PropertyPages), nullptr, &object),
        0);
    ZShellPageRecord record;
    ASSERT_EQ(static_cast<ZShellPageProvider*>(object)->AddPropertyPage(m_owner, 0, &record), 0);
    EXPECT_EQ(WStringView(record.title), u"Корзина");
    const ui::WindowHandle page =
        ui::createDialog(*record.module, record.templateId, m_owner, record.procedure, 0);
    ASSERT_NE(page, ui::kNoWindow);
    EXPECT_EQ(ui::getDialogItem(page, recyclePage::Heading), ui::kNoWindow);
    // The page has no heading control and shows the saved 10 percent.
    EXPECT_EQ(ui::getDialogItemText(page, recyclePage::Percent), u"10 %");

    // Slider position 4 is saved as 20 percent when the page applies.
    ui::sendDialogItemMessage(page, recyclePage::Limit, ui::trackbar::msg::SetPos, 1, 4);
    ui::notifyPage(m_owner, page, ui::psn::Apply);
    EXPECT_EQ(recycle::Settings::load().percent, 20u);
    EXPECT_FALSE(recycle::Settings::load().disabled);

    // Checking asks whether to empty the bins now (no), and turns the slider off.
    ui::whenIdle([&] { m_driver.tap(ui::getDialogItem(ui::getActiveWindow(), ui::id::No)); });
    m_driver.tap(ui::getDialogItem(page, recyclePage::DestroyAtOnce));
    m_driver.waitForIdle();
    EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(page, recyclePage::Limit)));
    ui::notifyPage(m_owner, page, ui::psn::Apply);
    EXPECT_TRUE(recycle::Settings::load().disabled);
    ui::destroyWindow(page);
}

}  // namespace
}  // namespace zavro::core
