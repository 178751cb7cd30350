#pragma once

#include <cstdint>
#include <span>

#include "ZipEntryList.h"
#include "core/Pidl.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The properties of archive items: the page "Архив" of an archive, "Файл" of one entry, "Файлы"
// of a folder or several entries, on a property sheet.
namespace zavro::zip {

// What entries add up to: files, folders (directory entries and the folders their paths imply)
// and sizes.
struct EntryTotals {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t size = 0;
    std::uint64_t packed = 0;
};

// The entries below a folder of the archive ("a\b"; empty: every entry).
[[nodiscard]] EntryTotals totalsBelow(const ZipEntryList& entries, WStringView folder);

// "%d Bytes", "%.2fkB (%d B)", "%.2fMB (%.2f kB)" or "%.2fGB (%.2f MB)" by size.
[[nodiscard]] WString propertiesSizeText(std::uint64_t bytes);

// Per cent saved by compression; 0 when either size is 0, never below 0.
[[nodiscard]] float compressionRatio(std::uint64_t size, std::uint64_t packed) noexcept;

// Shows the page the selection has on `owner`; false when it has none (archives mixed, or
// items that are no archive's).
bool showZipProperties(ui::WindowHandle owner, std::span<Pidl* const> items);

}  // namespace zavro::zip
