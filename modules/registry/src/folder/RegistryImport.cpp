/*
 * Imports a .reg file after a topmost Yes/No question, passing the work to importAndReport and
 * turning its result, or any exception, into 0 or -1.
 */
#include "RegistryExports.h"
#include "RegistryFiles.h"
#include "RegistryResources.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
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
            // Declining is not a failure, so 0 is returned.
            return 0;
        }
        return registryfolders::importAndReport(owner, path) ? 0 : -1;
    } catch (...) {
        // The function is noexcept, so every exception is caught here and reported as -1.
        return -1;
    }
}
