#include "core/InstalledModules.h"

#include "ModuleRegistry.h"
#include "platform/fs/Attributes.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"

namespace zavro::core {

namespace {

// One DWORD per library, named by its file name: the module registered itself on this device.
constexpr WStringView kInstalledKey = u"Software\\Zavro\\Explorer\\InstalledModules";

// The modules of the installation that register themselves.
constexpr WStringView kSelfRegistering[] = {u"ArchiveFolders.dll", u"CipherFiles.dll",
                                            u"RegistryFolders.dll", u"FtpSites.dll"};

using Install = int(const char16_t* modulesPath, int install);

}  // namespace

bool installModule(WStringView devicePath) noexcept {
    if (!fs::getAttributes(devicePath))
        return false;
    auto library = sys::Library::loadInstalled(devicePath);
    auto* install = library ? library->findFunction<Install>("ZShellInstall") : nullptr;
    const WString modules(kModulesKey);
    return install && install(modules.c_str(), 1) == 0;
}

void registerInstalledModules() noexcept {
    const auto root = registry::RootKey::LocalMachine;
    for (const WStringView fileName : kSelfRegistering) {
        if (registry::readDword(root, kInstalledKey, fileName).value_or(0) != 0)
            continue;
        if (installModule(u"\\Windows\\" + WString(fileName)))
            (void)registry::writeDword(root, kInstalledKey, fileName, 1);
    }
}

}  // namespace zavro::core
