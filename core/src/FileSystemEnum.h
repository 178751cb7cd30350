#pragma once

#include <memory>
#include <vector>

#include "core/ShellFolder.h"
#include "platform/fs/FileFinder.h"

namespace zavro::core {

// Enumerates a file-system folder under the flags and filters of EnumItems.
class FileSystemEnum final : public ZShellEnum {
public:
    FileSystemEnum(Pidl* folder, std::uint32_t flags, void* filter, void* filterData);

    int Reset() noexcept override;
    int Next(std::uint32_t count, Pidl** item, std::uint32_t* fetched) noexcept override;
    int Skip(std::uint32_t count) noexcept override;
    int Release() noexcept override;

private:
    // Whether a found entry belongs in the enumeration; -1 ends it (the callback said so).
    int accept(const fs::FindData& found) const;
    Pidl* makeItem(const fs::FindData& found) const;

    Pidl* m_folder;
    std::uint32_t m_flags;
    void* m_filter;
    void* m_filterData;
    WString m_folderPath;  // ends with "\"
    std::uint32_t m_exclude = 0;
    bool m_foldersOnly = false;
    bool m_archivesInFoldersOnly = false;
    bool m_recycleFolder = false;
    bool m_parentPending = false;
    std::vector<WString> m_patterns;
    std::unique_ptr<fs::FileFinder> m_search;
    fs::FindData m_current;
};

}  // namespace zavro::core
