/*
 * Builds an entry item as one block from the shell allocator: the ZipItem head, then the
 * NUL-terminated UTF-16 name. updateNamePositions finds where the last path component and its
 * extension start in that name, and the text and property code read both offsets.
 */
#include "ZipItem.h"

#include <algorithm>
#include <cstring>

#include "ZipFolderHandler.h"
#include "core/ShellMalloc.h"

namespace zavro::zip {

ZipItem* makeEntryItem(WStringView name, std::uint32_t attributes, const EntryFacts& facts,
                       Pidl* parent, ZipArchive* archive) noexcept {
    // A name of n characters needs 2 * (n + 1) bytes after the head, so "a.txt" takes
    // sizeof(ZipItem) + 12.
    const std::uint32_t size = entryItemSize(name.size());
    auto* item = static_cast<ZipItem*>(core::shellMalloc().Alloc(size));
    if (!item)
        return nullptr;
    // Only the head is zeroed; the name area is filled just below, terminator included.
    std::memset(item, 0, sizeof(ZipItem));
    item->size = size;
    item->iconBase = parent ? parent->iconBase : 0;
    item->parent = parent;
    item->folder = &zipFolderHandler();
    item->attributes = attributes;
    item->iconIndex = pidl::kNoIcon;
    item->kind = kEntryKind;
    item->uncompressedSize = facts.size;
    item->packedSize = facts.packedSize;
    item->encrypted = facts.encrypted ? 1 : 0;
    item->entryTime = facts.time;
    item->archive = archive;
    std::copy(name.begin(), name.end(), item->name());
    item->name()[name.size()] = u'\0';
    updateNamePositions(*item);
    return item;
}

void updateNamePositions(ZipItem& item) noexcept {
    const WStringView name(item.name());
    const std::size_t slash = name.rfind(u'\\');
    const std::size_t dot = name.rfind(u'.');
    // In "a\b\c.txt" the slash is at 3 and the dot at 5, giving 4 and 5. In "a.b\c" the dot lies
    // before the slash, so the extension position is 0. A name whose only dot is its first
    // character also gets 0.
    item.namePosition = slash == WStringView::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
    item.extensionPosition =
        dot == WStringView::npos || (slash != WStringView::npos && dot < slash)
            ? 0
            : static_cast<std::uint32_t>(dot);
}

}  // namespace zavro::zip
