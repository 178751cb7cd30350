/*
 * Registers the module's library under the given modules key or removes that registration, and
 * hands out new root items.
 */
#include "FtpExports.h"

#include "FtpItem.h"
#include "platform/registry/Key.h"
#include "platform/registry/Settings.h"
#include "support/LanguageModule.h"

namespace {

using namespace zavro;

constexpr WStringView kRegistration = u"My FTP Locations";
constexpr std::uint32_t kPidlTypeMask = 0x30;

}  // namespace

int ZShellInstall(const char16_t* modulesPath, int install) noexcept {
    if (!modulesPath)
        return -1;
    const auto root = registry::RootKey::LocalMachine;
    if (!install) {
        auto modules = registry::openKey(root, modulesPath);
        // Removal deletes the whole "My FTP Locations" subkey.
        return modules && modules->deleteKey(kRegistration) ? 0 : -1;
    }
    const WString key = WString(modulesPath) + u"\\" + WString(kRegistration);
    // The writes stop at the first failure; values already written stay, and -1 is returned.
    const bool written =
        registry::writeDword(root, key, u"Active", 1).ok() &&
        registry::writeString(root, key, u"Library", support::ownFileName()).ok() &&
        registry::writeDword(root, key, u"PidlTypeMask", kPidlTypeMask).ok() &&
        registry::writeDword(root, key, u"Visible", 1).ok();
    return written ? 0 : -1;
}

int ZShellGetRoot(Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = ftpsites::makeRootItem();
    return *out ? 0 : -1;
}

int ZShellGetMyFtpRoot(Pidl** out) noexcept {
    // Has the same result as ZShellGetRoot.
    return ZShellGetRoot(out);
}
