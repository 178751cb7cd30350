#pragma once

#include "FtpItem.h"
#include "core/ShellFolder.h"
#include "ftp/FtpError.h"

// The module's folder: the handler of every FTP item and the maker of the module's objects. One
// static object per process; items point at it.
namespace zavro::ftpsites {

class FtpFolder final : public ZShellFolder {
public:
    int EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                  void* filterData) noexcept override;
    int GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept override;
    int ParsePath(const char16_t*, void*, Pidl**, std::uint32_t*) noexcept override { return -1; }
    int MakeFullPathItem(const Pidl* item, Pidl** out) noexcept override;
    int SetItemName(Pidl* item, const char16_t* name, void* reserved, Pidl** out) noexcept override;
    int ResolveIcon(Pidl* item, const Pidl* pathItem) noexcept override;
    int CompareItems(std::uint32_t columnAndFlags, const Pidl* a, const Pidl* b) noexcept override;
    int GetCapabilities(std::uint32_t count, const Pidl* const* items,
                        std::uint32_t* mask) noexcept override;
    int CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                         const ZShellObjectId& id, std::uintptr_t* parameter,
                         void** out) noexcept override;
    const char16_t* GetItemText(const Pidl* item, std::uint32_t type, char16_t* buffer,
                                std::uint32_t size) noexcept override;
    int Release() noexcept override { return 0; }
};

[[nodiscard]] FtpFolder& ftpFolder() noexcept;

// Connects a location's site (two retries, 15 seconds to connect).
[[nodiscard]] ftp::FtpResult<void> connectSite(ftp::FtpSite& site);

// The listing of a remote folder, from the site's cache when it holds that folder.
[[nodiscard]] ftp::FtpResult<ftp::FtpEntryList> listRemote(ftp::FtpSite& site, const WString& path);

// Tells the user that the server did not answer, disconnects the site and has the explorer's
// window show the location as disconnected (command 30308).
void reportListingFailure(ftp::FtpSite& site, const ftp::FtpFailure& failure);

}  // namespace zavro::ftpsites
