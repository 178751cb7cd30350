#include <cstdio>
#include <string>
#include <vector>

#include "installer/CabInstall.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/HostPaths.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/ProgramOptions.h"
#include "support/Deliverable.h"
#include "support/Texts.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Shell", zavro::support::LanguageFile::named(u"Lang\\wceload"))

// The device's package installer: wceload.exe [/noaskdest] [/noui] [package.cab ...]. Without
// packages it installs every one that WebInstaller left in \Windows\AppMgr\Install. An installed
// package file is deleted, as the platform's installer does.
namespace {

using namespace zavro;

namespace ids {
constexpr std::uint32_t Installed = 100;
constexpr std::uint32_t Failed = 101;
}  // namespace ids

std::vector<WString> waitingPackages() {
    std::vector<WString> packages;
    const auto found = fs::FileFinder::list(installer::kPackageFolder, u"*.cab");
    if (found) {
        for (const fs::FindData& item : *found)
            packages.push_back(fs::joinPath(installer::kPackageFolder, item.name));
    }
    return packages;
}

// The folder WebInstaller chose for a package, when told to use it.
WString destinationOf(WStringView package) {
    return registry::readString(registry::RootKey::LocalMachine, installer::kDestinationsKey,
                                package)
        .value_or(WString());
}

void report(std::uint32_t id, WStringView name) {
    std::fprintf(stderr, "%s\n", text::toUtf8(support::formatText(id, name)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed =
        ui::parseProgramOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "usage: wceload.exe [--device DIR] [/noaskdest] [/noui] [FILE.cab ...]\n");
        return 2;
    }
    if (parsed->first.device)
        device::setDeviceFolder(*parsed->first.device);
    bool askedDestination = false;
    std::vector<WString> packages;
    for (const std::string& arg : parsed->second) {
        if (arg == "/noaskdest")
            askedDestination = true;
        else if (arg != "/noui" && !arg.empty() && arg.front() != '/')
            packages.push_back(fs::normalizePath(text::fromUtf8(arg)).valueOr(text::fromUtf8(arg)));
    }
    if (packages.empty())
        packages = waitingPackages();
    int failures = 0;
    for (const WString& package : packages) {
        const WString destination = askedDestination ? destinationOf(package) : WString();
        const auto installed = installer::installCab(fs::hostPathOf(package), destination);
        if (!installed) {
            report(ids::Failed, package);
            ++failures;
            continue;
        }
        report(ids::Installed, installed->appName);
        (void)fs::deleteFile(package);
    }
    return failures == 0 ? 0 : 1;
}
