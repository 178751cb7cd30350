#pragma once

#include <cstdint>
#include <unordered_set>

#include "ZipArchive.h"
#include "core/ShellFolder.h"

// The listing of one folder of an archive. Archives keep no folder records that matter: the
// folders are the first path components below the folder's path, each shown once, in the order
// of its first entry, with that entry's facts. ".." comes first when files are asked for.
namespace zavro::zip {

class ZipEnumerator final : public ZShellEnum {
public:
    // `folderPath` is the folder's path inside the archive, empty at its root.
    ZipEnumerator(Pidl* folder, std::uint32_t flags, ZipArchive& archive, WString folderPath);

    int Reset() noexcept override;
    int Next(std::uint32_t count, Pidl** item, std::uint32_t* fetched) noexcept override;
    int Skip(std::uint32_t) noexcept override { return 0; }
    int Release() noexcept override;

private:
    ZipItem* nextItem() noexcept;

    Pidl* m_folder;
    std::uint32_t m_flags;
    ZipArchive& m_archive;
    WString m_prefix;  // the folder's path and "\", or empty at the root
    std::size_t m_cursor = 0;
    bool m_parentDue;
    std::unordered_set<WString> m_seenFolders;  // upper case
};

}  // namespace zavro::zip
