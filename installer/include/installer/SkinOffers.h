#pragma once

#include <vector>

#include "installer/UpdateEntries.h"
#include "installer/UpdateList.h"

// The skins the skins list offers for an application.
namespace zavro::installer {

// The skin packages of the application's "CABs" that have a package for this screen and are not
// installed yet ("SOFTWARE\Apps\<InstallName>" "Instl"), in the list's order.
[[nodiscard]] std::vector<PackageEntry> offeredSkins(const UpdateList& list, WStringView section,
                                                     const DeviceKind& device, WStringView base);

}  // namespace zavro::installer
