#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/WString.h"
#include "platform/fs/FileFinder.h"

// Storage cards: the top-level folders that carry the temporary attribute, in listing order.
namespace zavro::fs {

// The storage card a device path lies on, as its root folder spelled as in the path ("\Card"),
// the card's root itself included; nothing for the store and for a path that cannot be
// normalised. Names compare without regard to case, so two paths are on one volume when their
// cards are equal that way.
[[nodiscard]] std::optional<WString> storageCardOf(WStringView path);

class StorageCardFinder {
public:
    // Fills the first card; with none, returns nothing and sets the last error to
    // err::NoMoreFiles.
    [[nodiscard]] static std::unique_ptr<StorageCardFinder> findFirst(FindData& data);
    bool findNext(FindData& data);

    struct Cards {
        std::vector<FindData> items;
    };
    explicit StorageCardFinder(Cards cards) : m_cards(std::move(cards.items)) {}

private:
    std::vector<FindData> m_cards;
    std::size_t m_next = 0;
};

}  // namespace zavro::fs
