#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Pidl.h"
#include "core/ShellMalloc.h"
#include "platform/ui/Types.h"

// Items on the clipboard in the format "ZAVRO_FileCopy": the operation (1 copy, 0 cut), the
// count n (the folder and the items), n slots of 8 bytes with each item's offset in the block,
// then the items, each copied whole and padded to a multiple of 8. Offsets rather than
// addresses, so the block means the same wherever it is read; the parent links are set when it
// is read.
namespace zavro::explorer {

// What a block holds, in memory of its own (aligned, so the items can be used in place).
struct ClipboardItems {
    bool copy = true;
    std::vector<std::uint64_t> storage;
    Pidl* folder = nullptr;
    std::vector<Pidl*> items;  // each with the folder as its parent

    // The sources of a paste: the items, or the folder itself when there are none.
    [[nodiscard]] std::span<Pidl* const> sources() const noexcept {
        return items.empty() ? std::span<Pidl* const>(&folder, 1) : std::span<Pidl* const>(items);
    }
};

// The block for a folder followed by its items.
[[nodiscard]] std::vector<std::byte> encodeFileCopyBlock(bool copy,
                                                         std::span<const Pidl* const> folderAndItems);
// Reads a block back; nothing when it is not a well-formed one.
[[nodiscard]] std::optional<ClipboardItems> decodeFileCopyBlock(std::span<const std::byte> block);

// The window's side of the clipboard. The items a block names are copies of their own (full
// paths), held here until the clipboard is filled again, so a paste never reads an item whose
// folder was left and freed meanwhile.
class FileClipboard {
public:
    [[nodiscard]] static std::uint32_t format() noexcept;

    // Puts the folder and the items on the clipboard for `owner`; false when an item cannot be
    // copied on its own.
    bool put(ui::WindowHandle owner, bool copy, Pidl* folder, std::span<Pidl* const> items);
    // Whether the clipboard holds this window's items.
    [[nodiscard]] bool holdsItemsOf(ui::WindowHandle owner) const;
    [[nodiscard]] std::optional<ClipboardItems> read(ui::WindowHandle owner) const;
    // Empties the clipboard (after a move its items are gone).
    void clear(ui::WindowHandle owner);

private:
    std::vector<core::ItemPtr> m_held;
};

}  // namespace zavro::explorer
