#pragma once

#include <cstdint>
#include <optional>

#include "RegistryItem.h"
#include "core/ItemEnumerator.h"

// The listing of the root (the four root keys) or of a key: "..", the sub-keys by index, then
// the values by index, ending with a "(Default)" item when the key has no unnamed value. The key
// stays open until the enumerator is released.
namespace zavro::registryfolders {

class RegistryEnumerator final : public core::ItemEnumerator {
public:
    // The root's listing.
    RegistryEnumerator(Pidl* folder, std::uint32_t flags);
    // A key's listing; `showKeys` false leaves the sub-keys out of a listing of values.
    RegistryEnumerator(Pidl* folder, std::uint32_t flags, registry::RootKey root, registry::Key key,
                       bool showKeys);

    int Reset() noexcept override;
    int Release() noexcept override;

private:
    enum class Stage { Parent, Keys, Values, Default, Done };

    RegistryItem* nextItem() override;
    [[nodiscard]] Stage firstStage() const noexcept;

    Pidl* m_folder;
    std::uint32_t m_flags;
    std::optional<registry::RootKey> m_root;  // none: the "My Registry" root
    registry::Key m_key;
    bool m_showKeys = true;
    Stage m_stage;
    std::uint32_t m_index = 0;
    bool m_defaultSeen = false;
};

}  // namespace zavro::registryfolders
