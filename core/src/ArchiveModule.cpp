/*
 * Binds to the archive module found through its registration. The library is loaded only when
 * folder() is first called, and its exported folder getter is called once. A failure at any step
 * sets m_failed, so later calls return null without trying again. isInstalled answers from that
 * state first and otherwise only checks that the registered file exists, without loading it.
 * unload clears the folder and library, so a later folder() call loads again.
 */
#include "ArchiveModule.h"

#include "ModuleRegistry.h"
#include "platform/fs/Attributes.h"

namespace zavro::core {

namespace {

constexpr WStringView kRegistration = u"ZIPShell";

using GetZipFolder = ZShellFolder*();
using DestroyModule = int(ZWindowHandle);

}  // namespace

bool ArchiveModule::isInstalled() {
    if (m_failed || m_disabled)
        return false;
    if (m_folder)
        return true;
    // Only the file's existence is checked here; a file that is present but fails to load makes
    // folder() fail later.
    const auto library = registeredLibrary(kRegistration);
    return library && fs::getAttributes(*library).ok();
}

ZShellFolder* ArchiveModule::folder() {
    if (m_disabled)
        return nullptr;
    if (m_folder || m_failed)
        return m_folder;
    const auto path = registeredLibrary(kRegistration);
    // A missing registration becomes a ModuleNotFound failure so the rest follows the same failing
    // path.
    auto library = path ? sys::Library::loadInstalled(*path)
                        : Result<sys::Library>(Failure{err::ModuleNotFound});
    auto* getFolder = library ? library->findFunction<GetZipFolder>("ZShellGetZipFolder") : nullptr;
    ZShellFolder* folder = getFolder ? getFolder() : nullptr;
    if (!folder) {
        m_failed = true;
        return nullptr;
    }
    // The library is kept only once a folder was obtained, so the folder's code stays loaded while
    // m_folder is in use.
    m_library = std::move(library).value();
    m_folder = folder;
    return m_folder;
}

void ArchiveModule::unload(ZWindowHandle mainWindow) noexcept {
    if (m_library) {
        // Only a loaded library gets its destroy call; after a failed or absent load, unload just
        // clears state.
        if (auto* destroy = m_library->findFunction<DestroyModule>("ZShellDestroyModule")) {
            destroy(mainWindow);
        }
    }
    m_folder = nullptr;
    m_library.reset();
}

ArchiveModule& archiveModule() {
    static ArchiveModule module;
    return module;
}

}  // namespace zavro::core
