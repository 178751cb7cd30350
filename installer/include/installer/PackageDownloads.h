#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "installer/UpdateEntries.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/net/HttpFetch.h"
#include "platform/sys/Process.h"

// Handing packages to the package installer: downloading them into \Windows\AppMgr\Install,
// naming the storage each goes to, and starting wceload.exe.
namespace zavro::installer {

// Where a package waits for the installer: "\Windows\AppMgr\Install\<InstallName>.cab".
[[nodiscard]] WString waitingPackagePath(WStringView installName);

// Forgets every waiting package and destination, so only this run's packages get installed.
void clearWaitingPackages();

// The storage card an installed application lives on ("SOFTWARE\Apps\<InstallName>"
// "InstlDir" on a card), proposed as the destination of its packages.
[[nodiscard]] std::optional<WString> proposedStorageCard(std::span<const PackageEntry> packages);

// The names of the storage cards, in listing order.
[[nodiscard]] std::vector<WString> storageCardNames();

// Told the package file on its way, its bytes so far and its length; false cancels.
using PackageProgress =
    std::function<bool(WStringView file, std::uint64_t received, std::uint64_t total)>;

struct DownloadOutcome {
    std::size_t arrived = 0;
    bool cancelled = false;
};

// Downloads the packages, last first, each to its waiting place; with a destination (a storage
// card's "\<name>\"), records destination + InstallName for the installer's "/noaskdest". A
// package that does not arrive is reported to `failed` with its file name and skipped; a
// cancelled download forgets everything and stops.
DownloadOutcome downloadPackages(std::span<const PackageEntry> packages, WStringView destination,
                                 const PackageProgress& progress,
                                 const std::function<void(WStringView file)>& failed);

// Starts wceload.exe to install what waits, with the destinations chosen.
[[nodiscard]] Result<sys::Process> startPackageInstaller();

}  // namespace zavro::installer
