/*
 * Exports the module's entry points: registration under the host's modules key, the shared zip
 * folder handler, the list of handled extensions, and teardown. Teardown first offers each cached
 * archive's changed documents through the main window. It then clears the archive list and removes
 * the document folder; if anything throws, the list is still cleared and 0 is returned.
 */
#include "zip/ZipExports.h"

#include "DocumentWriteBack.h"
#include "ZipArchive.h"
#include "ZipFolderHandler.h"
#include "ZipTempFolders.h"
#include "platform/registry/Key.h"
#include "platform/registry/Settings.h"
#include "support/LanguageModule.h"

namespace {

using namespace zavro;

constexpr WStringView kRegistration = u"ZIPShell";
constexpr std::uint32_t kPidlTypeMask = 64;

constexpr const char16_t* kExtensions[] = {u".zip"};

}  // namespace

int ZShellInstall(const char16_t* modulesPath, int install) noexcept {
    if (!modulesPath)
        return -1;
    if (!install) {
        // Uninstalling deletes only the ZIPShell subkey under modulesPath in the local machine
        // root; a key that cannot be opened or a failed delete gives -1.
        auto modules = registry::openKey(registry::RootKey::LocalMachine, modulesPath);
        return modules && modules->deleteKey(kRegistration) ? 0 : -1;
    }
    const WString key = WString(modulesPath) + u"\\" + WString(kRegistration);
    const auto root = registry::RootKey::LocalMachine;
    // The three values are written in order, and the first failure stops the rest while leaving
    // any earlier values in place.
    const bool written =
        registry::writeString(root, key, u"Library", support::ownFileName()).ok() &&
        registry::writeDword(root, key, u"PidlTypeMask", kPidlTypeMask).ok() &&
        registry::writeDword(root, key, u"Visible", 0).ok();
    return written ? 0 : -1;
}

ZShellFolder* ZShellGetZipFolder() noexcept {
    return &zip::zipFolderHandler();
}

int ZShellGetZipExtensions(const char16_t* const** out) noexcept {
    if (out)
        *out = kExtensions;
    return 0;
}

int ZShellDestroyModule(ZWindowHandle mainWindow) noexcept {
    try {
        for (const auto& archive : zip::archiveList().archives())
            zip::offerChangedDocuments(*archive, mainWindow);
        zip::archiveList().clear();
        zip::removeDocumentFolder();
    } catch (...) {
        zip::archiveList().clear();
    }
    return 0;
}
