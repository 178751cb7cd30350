// .reg files from the window: keys exported to a file named in the save dialog and the file
// imported back through the open dialog.

#include <filesystem>

#include <gtest/gtest.h>

#include "RegistryFolderFixture.h"
#include "core/FileDialogs.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

namespace zavro::registryfolders::testing {
namespace {

constexpr std::uint32_t kImport = 30201;
constexpr std::uint32_t kExport = 30202;
constexpr WStringView kKeys = u"Software\\Zavro\\Keys";

class RegistryFilesTest : public RegistryFolderTest {
protected:
    // Chooses the only file the open dialog lists; keeps the texts of the box that follows.
    void chooseTheListedFile() {
        ui::whenIdle([this] {
            const ui::WindowHandle dialog = ui::getActiveWindow();
            const ui::WindowHandle list =
                ui::getDialogItem(dialog, core::fileDialog::control::OpenList);
            m_rows = static_cast<int>(ui::sendMessage(list, ui::listview::msg::GetItemCount));
            ui::listview::Item state;
            state.stateMask = ui::listview::lvis::Selected | ui::listview::lvis::Focused;
            state.state = state.stateMask;
            ui::sendMessage(list, ui::listview::msg::SetItemState, 0,
                            reinterpret_cast<ui::LParam>(&state));
            ui::whenIdle([this] { keepBox(); });
            ui::sendMessage(dialog, ui::msg::Command, ui::id::Ok);
        });
    }

    // Keeps the texts of the message box in front, if one is, and closes it.
    void keepBox() {
        const ui::WindowHandle box = ui::getActiveWindow();
        if (box == ui::kNoWindow)
            return;
        m_seen.push_back(text::toUtf8(ui::getWindowText(box)));
        for (const ui::WindowHandle child : ui::childWindows(box))
            m_seen.back() += "|" + text::toUtf8(ui::getWindowText(child));
        m_driver.key(ui::vk::Return);
    }

    int m_rows = 0;
    ui::TestDriver m_driver;
    std::vector<std::string> m_seen;
};

TEST_F(RegistryFilesTest, ExportedKeysComeBackThroughImport) {
    setString(WString(kKeys) + u"\\Inner", u"Name", u"value");
    setDword(kKeys, u"Count", 7);
    std::filesystem::create_directories(m_device.store() / "My Documents");
    const WString keys = u"\\HKEY_LOCAL_MACHINE\\" + WString(kKeys);
    // The save dialog names the file; nothing else is said when the export succeeds.
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = ui::getActiveWindow();
        // The dialog opens in My Documents; the type's extension is added.
        ui::setDialogItemText(dialog, core::fileDialog::control::SaveName, u"keys");
        ui::whenIdle([this] { keepBox(); });
        ui::sendMessage(dialog, ui::msg::Command, ui::id::Ok);
    });
    EXPECT_EQ(invoke(kExport, {keys}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, std::vector<std::string>{});
    m_seen.clear();
    const std::string exported = zavro::testing::TestDevice::readHostFile(
        m_device.store() / "My Documents" / "keys.reg");
    // UTF-16: the key's line, each character followed by a zero byte.
    std::string line;
    for (const char c : std::string_view("[HKEY_LOCAL_MACHINE\\Software\\Zavro\\Keys\\Inner]"))
        line += std::string{c, '\0'};
    EXPECT_NE(exported.find(line), std::string::npos);

    ASSERT_TRUE(registry::openKey(registry::RootKey::LocalMachine, {})->deleteKey(kKeys).ok());
    const core::ItemPtr root = item(u"\\HKEY_LOCAL_MACHINE");
    chooseTheListedFile();
    EXPECT_EQ(invoke(kImport, {}, root.get()), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_rows, 1) << "the open dialog lists .reg files";
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_NE(m_seen[0].find("успешно"), std::string::npos) << m_seen[0];
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, kKeys, u"Count"), 7u);
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, WString(kKeys) + u"\\Inner",
                                   u"Name"),
              u"value");
}

TEST_F(RegistryFilesTest, ValuesAloneAreNotExported) {
    setDword(kKeys, u"Count", 7);
    EXPECT_NE(invoke(kExport, {u"\\HKEY_LOCAL_MACHINE\\" + WString(kKeys) + u"\\Count"}, nullptr),
              0);
}

}  // namespace
}  // namespace zavro::registryfolders::testing
