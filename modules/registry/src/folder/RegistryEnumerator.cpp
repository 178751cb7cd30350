/*
 * Hands out the items of the root or of one key one at a time through a small state machine: an
 * optional ".." entry, then sub-keys, or the root keys when listing the root, then values, then a
 * made-up default value. m_stage and m_index keep the position between nextItem calls, and Reset
 * puts both back to the start along with m_defaultSeen. The enumeration flags decide which stages
 * give items.
 */
#include "RegistryEnumerator.h"

#include <memory>

#include "core/ShellMalloc.h"

namespace zavro::registryfolders {

namespace {

using namespace shell::enumerate;

}  // namespace

RegistryEnumerator::RegistryEnumerator(Pidl* folder, std::uint32_t flags)
    : m_folder(folder), m_flags(flags), m_stage(firstStage()) {}

RegistryEnumerator::RegistryEnumerator(Pidl* folder, std::uint32_t flags, registry::RootKey root,
                                       registry::Key key, bool showKeys)
    : m_folder(folder),
      m_flags(flags),
      m_root(root),
      m_key(std::move(key)),
      m_showKeys(showKeys),
      m_stage(firstStage()) {}

RegistryEnumerator::Stage RegistryEnumerator::firstStage() const noexcept {
    // Only a key listing asked for ParentItem starts with ".."; the root listing never has one.
    if (m_root && (m_flags & ParentItem))
        return Stage::Parent;
    return Stage::Keys;
}

int RegistryEnumerator::Reset() noexcept {
    m_stage = firstStage();
    m_index = 0;
    m_defaultSeen = false;
    return 0;
}

RegistryItem* RegistryEnumerator::nextItem() {
    for (;;) {
        switch (m_stage) {
            case Stage::Parent:
                m_stage = Stage::Keys;
                return makeParentItem(m_folder);
            case Stage::Keys: {
                // Keys are listed when Folders is asked and either showKeys is on, Files is not
                // asked, or this is the root; for example Folders|Files with showKeys false skips
                // the keys, while Folders alone still lists them.
                const bool wanted =
                    (m_flags & Folders) && (m_showKeys || !(m_flags & Files) || !m_root);
                if (!wanted) {
                    m_stage = Stage::Values;
                    m_index = 0;
                    continue;
                }
                // The root lists each of kRootKeys and then goes straight to Done, since it has no
                // values.
                if (!m_root) {
                    if (m_index < std::size(registry::kRootKeys)) {
                        const registry::RootKey root = registry::kRootKeys[m_index++];
                        return makeKeyItem(kind::RootKey, root, registry::rootKeyName(root),
                                           m_folder);
                    }
                    m_stage = Stage::Done;
                    continue;
                }
                auto name = m_key.enumKey(m_index);
                // No name at this index ends the sub-keys; the index restarts at 0 for the values.
                if (!name) {
                    m_stage = Stage::Values;
                    m_index = 0;
                    continue;
                }
                ++m_index;
                return makeKeyItem(kind::Key, *m_root, *name, m_folder);
            }
            case Stage::Values: {
                // Values are listed only for a key, and only when Files is asked.
                if (!m_root || !(m_flags & Files)) {
                    m_stage = Stage::Done;
                    continue;
                }
                auto value = m_key.enumValue(m_index);
                if (!value) {
                    m_stage = Stage::Default;
                    continue;
                }
                ++m_index;
                // An unnamed value is the key's default, so the Default stage must not add a
                // second one.
                const bool unnamed = value->name.empty();
                m_defaultSeen = m_defaultSeen || unnamed;
                return makeValueItem(*m_root, value->name, unnamed, value->type, value->data,
                                     m_folder);
            }
            case Stage::Default:
                m_stage = Stage::Done;
                // A key without an unnamed value gets an empty Sz default item with no data, given
                // once before Done.
                if (!m_defaultSeen)
                    return makeValueItem(*m_root, u"", true, registry::type::Sz, {}, m_folder);
                continue;
            case Stage::Done:
                // Done stays Done until Reset, so every later call also returns nullptr.
                return nullptr;
        }
    }
}

int RegistryEnumerator::Release() noexcept {
    // The enumerator deletes itself; its key is released with it.
    std::unique_ptr<RegistryEnumerator> self(this);
    return 0;
}

}  // namespace zavro::registryfolders
