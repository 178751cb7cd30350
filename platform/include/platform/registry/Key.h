#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/Result.h"
#include "platform/registry/ValueTypes.h"

namespace zavro::registry {

class Store;
struct CreatedKey;

// An open registry key. Sub-key paths join names with "\" and match without regard to case.
// Every write is one transaction (or one step of the thread's batch). Operations on a key that
// was deleted while it was open fail with err::KeyDeleted.
class Key {
public:
    Key() noexcept;
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key();

    [[nodiscard]] bool isOpen() const noexcept { return m_store != nullptr; }
    // Closes the handle now; the key itself stays.
    void close() noexcept;

    // Opens a key below this one (an empty path opens this key again).
    [[nodiscard]] Result<Key> open(WStringView path) const;
    // Opens or creates a key below this one, with every missing level.
    [[nodiscard]] Result<CreatedKey> create(WStringView path) const;
    // Deletes a key below this one with everything below it. Root keys cannot be deleted.
    [[nodiscard]] Result<void> deleteKey(WStringView path) const;

    // Values; the empty name is the key's unnamed value. Names match without regard to case.
    [[nodiscard]] Result<Value> queryValue(WStringView name) const;
    // Rewriting a value keeps its name as first written and its place in the enumeration.
    [[nodiscard]] Result<void> setValue(WStringView name, ValueType type,
                                        std::span<const std::byte> data) const;
    [[nodiscard]] Result<void> deleteValue(WStringView name) const;

    // The sub-key at an index, in the order of names without regard to case, and the value at
    // an index, in the order of creation; err::NoMoreItems past the end.
    [[nodiscard]] Result<WString> enumKey(std::uint32_t index) const;
    [[nodiscard]] Result<NamedValue> enumValue(std::uint32_t index) const;

    [[nodiscard]] Result<KeyInfo> info() const;

    [[nodiscard]] const std::shared_ptr<Store>& store() const noexcept { return m_store; }

private:
    friend class Store;
    struct Cursor;
    Key(std::shared_ptr<Store> store, std::int64_t id);

    std::shared_ptr<Store> m_store;
    std::int64_t m_id = 0;
    // Where the last enumeration stopped, so that walking indexes one by one costs one index
    // seek per step instead of skipping over every earlier row.
    std::unique_ptr<Cursor> m_cursor;
};

struct CreatedKey {
    Key key;
    bool existed = false;
};

}  // namespace zavro::registry
