#include "platform/fs/StorageCards.h"

#include "platform/fs/Attributes.h"

namespace zavro::fs {

std::unique_ptr<StorageCardFinder> StorageCardFinder::findFirst(FindData& data) {
    auto top = FileFinder::list(u"\\");
    Cards cards;
    if (top) {
        for (FindData& item : *top) {
            if ((item.attributes & attr::Directory) && (item.attributes & attr::Temporary)) {
                cards.items.push_back(std::move(item));
            }
        }
    }
    if (cards.items.empty()) {
        setLastError(err::NoMoreFiles);
        return nullptr;
    }
    auto finder = std::make_unique<StorageCardFinder>(std::move(cards));
    finder->findNext(data);
    return finder;
}

bool StorageCardFinder::findNext(FindData& data) {
    if (m_next >= m_cards.size()) {
        setLastError(err::NoMoreFiles);
        return false;
    }
    data = m_cards[m_next++];
    setLastError(err::Success);
    return true;
}

}  // namespace zavro::fs
