// The "Registry" page of the options, shown in a sheet as the explorer shows it.

#include <gtest/gtest.h>

#include "RegistryFolderFixture.h"
#include "core/ObjectPtr.h"
#include "core/PropertyPages.h"
#include "core/ShellFolder.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "testing/KeepScreenshot.h"

namespace zavro::registryfolders::testing {
namespace {

// ConfDelete and ListShowKeys start at 0 so that two of the five boxes read unchecked. The other
// three settings are not set here, and the expected {1, 0, 1, 1, 0} shows them checked.
TEST_F(RegistryFolderTest, TheOptionsPageShowsAndWritesAllFiveSettings) {
    setOption(u"ConfDelete", 0);
    setOption(u"ListShowKeys", 0);
    const core::ItemPtr root = item(u"\\HKEY_LOCAL_MACHINE");
    ASSERT_TRUE(root);
    Pidl* items[] = {root.get()};
    const core::ObjectPtr<ZShellPageProvider> provider = core::createItemObject<ZShellPageProvider>(
        *root->folder, ui::kNoWindow, items, shell::object::PropertyPages);
    ASSERT_TRUE(provider);
    ZShellPageRecord record;
    // Page index 0 fills the record and returns 0. Index 1 returns -1, so the provider offers
    // exactly one page.
    ASSERT_EQ(provider->AddPropertyPage(ui::kNoWindow, 0, &record), 0);
    ZShellPageRecord second;
    EXPECT_EQ(provider->AddPropertyPage(ui::kNoWindow, 1, &second), -1) << "one page";
    EXPECT_EQ(WString(record.title), u"Registry");

    ui::PropertySheetHeader header;
    header.caption = u"Options";
    ui::PropertySheetPage page;
    // The sheet page is built only from the record's module, template, procedure and title, as a
    // host would build it.
    page.module = record.module;
    page.templateId = record.templateId;
    page.proc = record.procedure;
    page.title = record.title;
    header.pages.push_back(std::move(page));
    std::vector<unsigned> shown;
    // propertySheet below blocks until the sheet closes, so the page is read and changed from this
    // idle callback inside its loop.
    ui::whenIdle([&] {
        const ui::WindowHandle sheet = ui::topLevelWindows().front();
        const auto page = static_cast<ui::WindowHandle>(
            ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
        // Ids 10330 to 10334 line up with the names read below, in the same order. 10330 is
        // ConfOverwrite and 10334 is ListShowKeys.
        for (int id = 10330; id <= 10334; ++id)
            shown.push_back(ui::isDialogButtonChecked(page, id));
        zavro::testing::keepScreenshot("registry-options");
        // Overwriting is no longer asked about; keys are listed again.
        ui::checkDialogButton(page, 10330, ui::button::kUnchecked);
        ui::checkDialogButton(page, 10334, ui::button::kChecked);
        // The press is posted rather than sent, so the sheet handles Ok in its own loop after this
        // callback returns.
        ui::postMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
    });
    EXPECT_EQ(ui::propertySheet(header), 1);
    EXPECT_EQ(shown, (std::vector<unsigned>{1, 0, 1, 1, 0}));
    std::vector<std::uint32_t> stored;
    for (const WStringView name :
         {u"ConfOverwrite", u"ConfDelete", u"ConfDeleteNonEmpty", u"PromptModify", u"ListShowKeys"})
        stored.push_back(registry::readDword(registry::RootKey::LocalMachine,
                                             u"Software\\Zavro\\Registry", name)
                             .value_or(99));
    EXPECT_EQ(stored, (std::vector<std::uint32_t>{0, 0, 1, 1, 1}));
}

}  // namespace
}  // namespace zavro::registryfolders::testing
