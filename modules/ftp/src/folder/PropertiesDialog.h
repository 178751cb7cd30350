#pragma once

#include <cstdint>
#include <span>

#include "FtpItem.h"
#include "platform/ui/Types.h"

// "Свойства" of remote items: for one file its name, URL, type, size, time and the grid of its
// Unix permissions; for folders or several items the files, folders and bytes below them, counted
// through the location's connection.
namespace zavro::ftpsites {

void showProperties(ui::WindowHandle owner, std::span<Pidl* const> items) noexcept;

// What a walk of remote items found.
struct RemoteTotals {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
};

// Counts the selected files and everything in the selected folders (names that would leave a
// folder are not walked into).
[[nodiscard]] RemoteTotals countRemote(ftp::FtpSite& site, std::span<Pidl* const> items);

// "%d bytes", "%d kB (%d bytes)" or "%.2f MB (%d bytes)".
[[nodiscard]] WString propertiesSizeText(std::uint64_t bytes);

}  // namespace zavro::ftpsites
