/*
 * Handles the packages that wait in the package folder before the package installer takes them.
 * Each package is downloaded to a .cab file named after its install name. When a destination is
 * chosen, a registry value named by that file's path records where the package goes.
 * clearWaitingPackages removes both the files and the key, and a cancelled download calls it. The
 * other helpers propose and list storage cards for the location dialog and start the installer.
 */
#include "installer/PackageDownloads.h"

#include "installer/CabInstall.h"
#include "installer/UpdateServer.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/HostPaths.h"
#include "platform/fs/StorageCards.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Programs.h"
#include "platform/text/Utf.h"

namespace zavro::installer {

namespace {

constexpr WStringView kPackageInstaller = u"wceload.exe";
constexpr WStringView kNoAskDestination = u"/noaskdest";

}  // namespace

WString waitingPackagePath(WStringView installName) {
    return fs::joinPath(kPackageFolder, WString(installName) + u".cab");
}

void clearWaitingPackages() {
    // Every .cab file in the folder is deleted, whichever run left it there, and then the whole
    // destinations key.
    if (const auto waiting = fs::FileFinder::list(kPackageFolder, u"*.cab")) {
        for (const fs::FindData& item : *waiting)
            (void)fs::deleteFile(fs::joinPath(kPackageFolder, item.name));
    }
    if (const auto machine = registry::openKey(registry::RootKey::LocalMachine, u""))
        (void)machine->deleteKey(kDestinationsKey);
}

// The first package whose recorded install folder lies on a storage card decides; packages with no
// folder, or with one outside any card, are skipped.
std::optional<WString> proposedStorageCard(std::span<const PackageEntry> packages) {
    for (const PackageEntry& package : packages) {
        const auto folder = registry::readString(registry::RootKey::LocalMachine,
                                                 WString(kAppsKey) + package.installName,
                                                 u"InstlDir");
        if (!folder)
            continue;
        if (auto card = fs::storageCardOf(*folder))
            return WString(fs::pathName(*card));
    }
    return std::nullopt;
}

std::vector<WString> storageCardNames() {
    std::vector<WString> names;
    fs::FindData card;
    auto finder = fs::StorageCardFinder::findFirst(card);
    if (!finder)
        return names;
    // findFirst has already filled in the first card, hence the do-while.
    do {
        names.push_back(card.name);
    } while (finder->findNext(card));
    return names;
}

DownloadOutcome downloadPackages(std::span<const PackageEntry> packages, WStringView destination,
                                 const PackageProgress& progress,
                                 const std::function<void(WStringView file)>& failed) {
    DownloadOutcome outcome;
    (void)fs::createDirectory(kPackageFolder);
    // Packages are fetched from last to first.
    for (auto package = packages.rbegin(); package != packages.rend(); ++package) {
        const WString file = waitingPackagePath(package->installName);
        const WStringView name = fs::pathName(file);
        const auto arrived = downloadPackage(
            package->address, fs::hostPathOf(file),
            [&](std::uint64_t received, std::uint64_t total) {
                // With no progress callback the lambda answers true; otherwise it passes on the
                // callback's answer.
                return !progress || progress(name, received, total);
            });
        // A cancel throws away every waiting package, including those fetched earlier in this
        // call, and reports none arrived.
        if (!arrived && arrived.error() == err::Cancelled) {
            clearWaitingPackages();
            return {0, true};
        }
        // Any other failure is reported for that file, and the loop goes on to the rest.
        if (!arrived) {
            failed(name);
            continue;
        }
        ++outcome.arrived;
        // For destination "\B\" and install name "App" the value reads "\B\App"; with an empty
        // destination nothing is written.
        if (!destination.empty()) {
            (void)registry::writeString(registry::RootKey::LocalMachine, kDestinationsKey, file,
                                        WString(destination) + package->installName);
        }
    }
    return outcome;
}

Result<sys::Process> startPackageInstaller() {
    // A started program does not inherit the device; it is told which one to install into.
    const WString args[] = {u"--device", text::fromUtf8(device::deviceFolder().string()),
                            WString(kNoAskDestination)};
    return sys::startProgram(kPackageInstaller, args);
}

}  // namespace zavro::installer
