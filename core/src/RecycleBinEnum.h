#pragma once

#include <vector>

#include "core/ShellFolder.h"
#include "platform/fs/FileFinder.h"

namespace zavro::core {

// The recycle-bin root's contents: the items of every bin, internal storage first, as full-path
// items with the recycle-bin flag.
class RecycleBinEnum final : public ZShellEnum {
public:
    explicit RecycleBinEnum(Pidl* root);

    int Reset() noexcept override;
    int Next(std::uint32_t count, Pidl** item, std::uint32_t* fetched) noexcept override;
    int Skip(std::uint32_t count) noexcept override;
    int Release() noexcept override;

private:
    struct Found {
        WString path;
        fs::FindData data;
    };
    Pidl* m_root;
    std::vector<Found> m_items;
    std::size_t m_next = 0;
};

}  // namespace zavro::core
