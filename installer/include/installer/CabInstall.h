#pragma once

#include <filesystem>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Installing a package (a cabinet with a "_setup.xml") into the device: its files into their
// device folders, its registry values, and the key "SOFTWARE\Apps\<AppName>" that tells the
// device the application is there. Nothing from the package is ever run.
namespace zavro::installer {

// Where WebInstaller leaves packages for wceload.exe, and the key that names their destinations.
inline constexpr WStringView kPackageFolder = u"\\Windows\\AppMgr\\Install";
inline constexpr WStringView kDestinationsKey =
    u"SOFTWARE\\Apps\\Microsoft Application Installer\\Install";
inline constexpr WStringView kAppsKey = u"SOFTWARE\\Apps\\";

struct InstalledPackage {
    WString appName;
    WString installDir;  // a device path
    std::size_t files = 0;
};

// A setup folder ("%CE1%\App", "%InstallDir%\Data") as a device path. It must start with one of
// the documented folder macros; every further part must be a plain name. Anything else (an
// absolute or host path, "..", ":") fails with err::InvalidName.
[[nodiscard]] Result<WString> expandSetupFolder(WStringView folder, WStringView installDir);

// Installs the cabinet at a host path. A destination (a device folder) takes the place of the
// setup's "InstallDir". Every name is checked before anything is written, so a package that
// names a file outside its folders fails with err::InvalidName and leaves the device as it was;
// a failure while writing removes the files already written.
[[nodiscard]] Result<InstalledPackage> installCab(const std::filesystem::path& cab,
                                                  WStringView destination = {});

}  // namespace zavro::installer
