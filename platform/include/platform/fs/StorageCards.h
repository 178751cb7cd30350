#pragma once

#include <memory>
#include <vector>

#include "platform/fs/FileFinder.h"

// Storage cards: the top-level folders that carry the temporary attribute, in listing order.
namespace zavro::fs {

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
