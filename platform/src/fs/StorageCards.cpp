/*
 * Treats the top-level folders of the device root that have both the Directory and Temporary
 * attributes as storage cards. storageCardOf reduces a path to its first component under the root
 * and checks that folder's attributes. StorageCardFinder takes a snapshot of the matching root
 * entries in findFirst and hands them out one at a time through findNext, setting the last error
 * as a find API does.
 */
#include "platform/fs/StorageCards.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"

namespace zavro::fs {

namespace {

bool isStorageCard(std::uint32_t attributes) noexcept {
    return (attributes & attr::Directory) && (attributes & attr::Temporary);
}

}  // namespace

std::optional<WString> storageCardOf(WStringView path) {
    const auto normalized = normalizePath(path);
    if (!normalized)
        return std::nullopt;
    // Example: "\Card\a.txt" gives the components "Card" and "a.txt", so the folder checked is
    // "\Card".
    const std::vector<WString> components = pathComponents(*normalized);
    // The root itself has no components, so it is never a storage card.
    if (components.empty())
        return std::nullopt;
    WString top = joinPath(u"\\", components.front());
    const auto attributes = getAttributes(top);
    if (!attributes || !isStorageCard(*attributes))
        return std::nullopt;
    return top;
}

std::unique_ptr<StorageCardFinder> StorageCardFinder::findFirst(FindData& data) {
    // If the root cannot be listed, the result is the same as finding no cards.
    auto top = FileFinder::list(u"\\");
    Cards cards;
    if (top) {
        for (FindData& item : *top) {
            if (isStorageCard(item.attributes)) {
                cards.items.push_back(std::move(item));
            }
        }
    }
    if (cards.items.empty()) {
        setLastError(err::NoMoreFiles);
        return nullptr;
    }
    auto finder = std::make_unique<StorageCardFinder>(std::move(cards));
    // findFirst already fills data with the first card; this cannot run out, because cards is
    // known to be non-empty here.
    finder->findNext(data);
    return finder;
}

bool StorageCardFinder::findNext(FindData& data) {
    // Once past the last card, every further call reports NoMoreFiles.
    if (m_next >= m_cards.size()) {
        setLastError(err::NoMoreFiles);
        return false;
    }
    data = m_cards[m_next++];
    setLastError(err::Success);
    return true;
}

}  // namespace zavro::fs
