#include <cstdio>
#include <filesystem>
#include <optional>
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

// The device's package installer: wceload.exe [/noaskdest] [/noui] [package.cab ...], each
// package a device or a host path. Without packages it installs every one that WebInstaller left
// in \Windows\AppMgr\Install. An installed package file of the device is deleted, as the
// platform's installer does.
namespace {

using namespace zavro;

namespace ids {
constexpr std::uint32_t Installed = 100;
constexpr std::uint32_t Failed = 101;
}  // namespace ids

// A package by its host file, and its device path when the device holds it.
struct Package {
    std::filesystem::path host;
    WString device;
};

std::vector<Package> waitingPackages() {
    std::vector<Package> packages;
    const auto found = fs::FileFinder::list(installer::kPackageFolder, u"*.cab");
    if (found) {
        for (const fs::FindData& item : *found) {
            const WString device = fs::joinPath(installer::kPackageFolder, item.name);
            packages.push_back({fs::hostPathOf(device), device});
        }
    }
    return packages;
}

// A package named on the command line: a device path ("\Temp\a.cab") or a host path.
std::optional<Package> namedPackage(const std::string& arg) {
    if (arg.front() == '\\') {
        const auto device = fs::normalizePath(text::fromUtf8(arg));
        if (!device)
            return std::nullopt;
        return Package{fs::hostPathOf(*device), *device};
    }
    const auto host = fs::canonicalHostPath(arg);
    if (!host)
        return std::nullopt;
    return Package{*host, fs::devicePathInMounts(host->string()).valueOr(WString())};
}

bool isSwitch(std::string_view arg) {
    return arg == "/noaskdest" || arg == "/noui" || arg == "/silent";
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
    std::vector<Package> packages;
    int failures = 0;
    for (const std::string& arg : parsed->second) {
        if (arg.empty() || isSwitch(arg)) {
            askedDestination = askedDestination || arg == "/noaskdest";
            continue;
        }
        if (auto package = namedPackage(arg)) {
            packages.push_back(std::move(*package));
        } else {
            report(ids::Failed, text::fromUtf8(arg));
            ++failures;
        }
    }
    if (packages.empty() && failures == 0)
        packages = waitingPackages();
    for (const Package& package : packages) {
        const WString destination =
            askedDestination && !package.device.empty() ? destinationOf(package.device) : WString();
        const auto installed = installer::installCab(package.host, destination);
        if (!installed) {
            report(ids::Failed, package.device.empty() ? text::fromUtf8(package.host.string())
                                                       : package.device);
            ++failures;
            continue;
        }
        report(ids::Installed, installed->appName);
        // The device's installer removes a package it installed; a file outside the device is
        // the user's own.
        if (!package.device.empty())
            (void)fs::deleteFile(package.device);
    }
    return failures == 0 ? 0 : 1;
}
