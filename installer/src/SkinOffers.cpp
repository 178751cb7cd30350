/*
 * Builds the skins to offer for a device: each section named in the given section's CABs value is
 * read as a skin, and a skin is kept only while its install name has no nonzero Instl value under
 * kAppsKey in the local machine registry.
 */
#include "installer/SkinOffers.h"

#include "installer/CabInstall.h"
#include "platform/registry/Settings.h"

namespace zavro::installer {

std::vector<PackageEntry> offeredSkins(const UpdateList& list, WStringView section,
                                       const DeviceKind& device, WStringView base) {
    std::vector<PackageEntry> skins;
    for (const WString& skinSection : splitList(list.text(section, u"CABs", kAddressCapacity))) {
        auto skin = readSkin(list, skinSection, device, base);
        // A section that fails to read, through an unsafe install name or a missing CAB key, is
        // skipped and does not stop the rest.
        if (!skin)
            continue;
        const auto installed = registry::readDword(registry::RootKey::LocalMachine,
                                                   WString(kAppsKey) + skin->installName, u"Instl");
        // A missing key, a missing value and an Instl of 0 all count as not installed.
        if (installed.value_or(0) == 0)
            skins.push_back(std::move(*skin));
    }
    return skins;
}

}  // namespace zavro::installer
