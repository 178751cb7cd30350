// A module's own search run from the window: the registry editor finds a value and the window
// opens its key and selects it.

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "core/InstalledModules.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"

namespace zavro::explorer {
namespace {

namespace lv = ui::listview;

// Before each test, SetUp makes the built registry module available on the device and installs it,
// so the ModuleFind command has a module to run.
class ModuleSearchTest : public FrameFixture {
protected:
    // The mount has to come first, because the DLL path given to installModule only resolves once
    // the install directory is mounted there. Either ASSERT failing ends the test.
    void SetUp() override {
        // The built registry module, seen on the device as "\Program
        // Files\Build\RegistryFolders.dll".
        ASSERT_TRUE(fs::MountTable::addMount(
                        {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
                        .ok());
        ASSERT_TRUE(core::installModule(u"\\Program Files\\Build\\RegistryFolders.dll"));
    }
};

// Returns the text of the first selected row, or an empty string when no row is selected.
// GetNextItem with -1 searches from before the first row, and the text is read into a
// 260-character buffer.
WString selectedName(const MainFrame& frame) {
    const auto row = ui::sendMessage(frame.listWindow(), lv::msg::GetNextItem,
                                     static_cast<ui::WParam>(-1), lv::lvni::Selected);
    char16_t text[260] = {};
    lv::Item item;
    item.text = text;
    item.textMax = 260;
    ui::sendMessage(frame.listWindow(), lv::msg::GetItemText, static_cast<ui::WParam>(row),
                    reinterpret_cast<ui::LParam>(&item));
    // GetNextItem gives a negative index when no row is selected.
    return row < 0 ? WString() : WString(text);
}

TEST_F(ModuleSearchTest, TheRegistrysHitOpensItsKeyAndIsSelected) {
    // The value sits two keys below the start folder "Software", so the find has to go down
    // through subkeys. The search text "qz7" matches only part of the value's data.
    ASSERT_TRUE(registry::writeString(registry::RootKey::LocalMachine,
                                      u"Software\\Zavro\\Found\\Deep", u"Needle", u"qz7 here")
                    .ok());
    MainFrame& frame = start(Mode::RegistryEditor, u"\\HKEY_LOCAL_MACHINE\\Software");
    // Queued before runCommand, this runs once the find dialog is up and the queue is idle. It
    // types the search text into the dialog's field and confirms with Return.
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = ui::topLevelWindows().front();
        ui::setDialogItemText(dialog, 10320, u"qz7");
        driver.key(ui::vk::Return);
    });
    frame.runCommand(command::ModuleFind);
    driver.waitForIdle();
    EXPECT_EQ(selectedName(frame), u"Needle");
    // These are the contents of Software\Zavro\Found\Deep: the parent entry, the default value and
    // the found value.
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"(Default)", u"Needle"}))
        << "the list shows the value's key";
    keepScreenshot("explorer-registry-found");
}

}  // namespace
}  // namespace zavro::explorer
