/*
 * Enumerates the recycle bin's items. Reset takes a snapshot of every file in each folder that
 * recycle::existingBins returns, leaving out each bin's index file. Next then hands the files out
 * one per call as file items, marked with the recycle flag and given the root's icon base. Skip
 * moves the same cursor without building items, and Release deletes the object.
 */
#include "RecycleBinEnum.h"

#include <memory>

#include "FileItems.h"
#include "RecycleIndex.h"
#include "core/RecycleBin.h"
#include "core/ShellMalloc.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"

namespace zavro::core {

RecycleBinEnum::RecycleBinEnum(Pidl* root) : m_root(root) {
    Reset();
}

// A bin whose listing fails is skipped rather than reported, so Reset always returns 0 and may
// leave the snapshot empty.
int RecycleBinEnum::Reset() noexcept {
    m_items.clear();
    m_next = 0;
    for (const WString& bin : recycle::existingBins()) {
        auto listing = fs::FileFinder::list(bin);
        if (!listing)
            continue;
        for (fs::FindData& data : *listing) {
            if (text::equalsNoCase(data.name, kRecycleIndexName))
                continue;
            m_items.push_back({fs::joinPath(bin, data.name), std::move(data)});
        }
    }
    return 0;
}

// The requested count is ignored: at most one item comes back per call, and -1 means either the
// end of the snapshot or a failure.
int RecycleBinEnum::Next(std::uint32_t, Pidl** out, std::uint32_t* fetched) noexcept {
    if (fetched)
        *fetched = 0;
    if (!out)
        return -1;
    *out = nullptr;
    if (m_next >= m_items.size())
        return -1;
    // The cursor moves past the entry before the item is built, so a failed makeFileItem still
    // uses up that entry.
    const Found& found = m_items[m_next++];
    FilePidl* item = makeFileItem({found.path, &found.data, m_root, true, false});
    if (!item)
        return -1;
    item->attributes |= pidl::RecycleItem;
    item->iconBase = m_root ? m_root->iconBase : 0;
    *out = item;
    if (fetched)
        *fetched = 1;
    return 0;
}

int RecycleBinEnum::Skip(std::uint32_t count) noexcept {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (m_next >= m_items.size())
            return -1;
        ++m_next;
    }
    return 0;
}

int RecycleBinEnum::Release() noexcept {
    std::unique_ptr<RecycleBinEnum> self(this);
    return 0;
}

}  // namespace zavro::core
