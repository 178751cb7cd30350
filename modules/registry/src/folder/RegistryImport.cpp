#include "RegistryExports.h"
#include "RegistryResources.h"
#include "platform/fs/HostPaths.h"
#include "platform/registry/Store.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "registry/RegImporter.h"
#include "support/Texts.h"

using namespace zavro;
namespace ids = registryfolders::ids;

int ZShellImportRegistryFile(ZWindowHandle owner, const char16_t* path) noexcept {
    try {
        if (!path)
            return -1;
        const WString caption = support::loadText(ids::ImportCaption);
        if (ui::messageBox(owner, support::loadText(ids::ImportQuestion), caption,
                           ui::mb::YesNo | ui::mb::IconQuestion | ui::mb::Topmost) != ui::id::Yes) {
            return 0;
        }
        registryfolders::RegFileStatus status =
            registryfolders::RegFileStatus::failure(ids::OpenRegFileError);
        if (auto store = registry::Store::current()) {
            const ui::WaitCursor wait;
            status = registryfolders::RegImporter(**store).importFile(fs::hostPathOf(path));
        }
        if (status.ok()) {
            ui::messageBox(owner, support::loadText(ids::ImportDone), caption,
                           ui::mb::Ok | ui::mb::IconAsterisk | ui::mb::Topmost);
            return 0;
        }
        ui::messageBox(owner, registryfolders::regFileText(status),
                       support::loadText(ids::ErrorTitle),
                       ui::mb::Ok | ui::mb::IconHand | ui::mb::Topmost);
        return -1;
    } catch (...) {
        return -1;
    }
}
