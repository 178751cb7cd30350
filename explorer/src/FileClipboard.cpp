/*
 * Moves shell items through the clipboard in a private registered format. put makes full-path
 * copies of the folder and each item, packs them with encodeFileCopyBlock and keeps the copies in
 * m_held once the data is set. read decodes only while this window still owns the clipboard and
 * the format is present. decodeFileCopyBlock checks every offset and size before linking the items
 * to the folder. clear empties both the clipboard and m_held.
 */
#include "FileClipboard.h"

#include <cstring>

#include "core/ShellFolder.h"
#include "platform/ui/Clipboard.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kFormatName = u"ZAVRO_FileCopy";
// Block layout: a 4-byte operation (1 copy, 0 otherwise), a 4-byte count, one 8-byte offset per
// entry, then the entries, each padded to 8 bytes. Entry 0 is the folder.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kSlot = 8;

// Always adds 1 to 8 bytes: a size of 20 becomes 24, and 24 becomes 32.
constexpr std::size_t padded(std::uint32_t size) noexcept {
    return (static_cast<std::size_t>(size) + 8) & ~std::size_t{7};
}

// memcpy reads the value at any alignment.
std::uint32_t readU32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

}  // namespace

std::vector<std::byte> encodeFileCopyBlock(bool copy, std::span<const Pidl* const> folderAndItems) {
    const std::uint32_t count = static_cast<std::uint32_t>(folderAndItems.size());
    // A folder of size 20 and items of 24 and 30 give 8 + 3×8 + 24 + 32 + 32 = 120 bytes.
    std::size_t size = kHeader + kSlot * count;
    for (const Pidl* item : folderAndItems)
        size += padded(item->size);
    std::vector<std::byte> block(size);
    const std::uint32_t operation = copy ? 1 : 0;
    std::memcpy(block.data(), &operation, 4);
    std::memcpy(block.data() + 4, &count, 4);
    // The first entry starts right after the slots, at 32 in that example.
    std::uint64_t offset = kHeader + kSlot * count;
    for (std::uint32_t index = 0; index < count; ++index) {
        const Pidl* item = folderAndItems[index];
        std::memcpy(block.data() + kHeader + kSlot * index, &offset, kSlot);
        std::memcpy(block.data() + offset, item, item->size);
        // Addresses mean nothing in the block: the reader links the items to the folder.
        Pidl* stored = reinterpret_cast<Pidl*>(block.data() + offset);
        std::memset(reinterpret_cast<std::byte*>(stored) + offsetof(Pidl, parent), 0,
                    sizeof(Pidl*));
        offset += padded(item->size);
    }
    return block;
}

std::optional<ClipboardItems> decodeFileCopyBlock(std::span<const std::byte> block) {
    if (block.size() < kHeader)
        return std::nullopt;
    const std::uint32_t operation = readU32(block, 0);
    const std::uint32_t count = readU32(block, 4);
    // An operation other than 0 or 1, an empty list, or a count whose slots do not fit in the
    // block is refused.
    if (operation > 1 || count == 0 || count > (block.size() - kHeader) / kSlot)
        return std::nullopt;
    ClipboardItems result;
    result.copy = operation == 1;
    // The bytes are copied into result.storage, so the returned pointers point into memory the
    // result owns rather than into the locked clipboard block.
    result.storage.resize((block.size() + 7) / 8);
    std::memcpy(result.storage.data(), block.data(), block.size());
    auto* base = reinterpret_cast<std::byte*>(result.storage.data());
    const std::size_t itemsStart = kHeader + kSlot * count;
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint64_t offset = 0;
        std::memcpy(&offset, block.data() + kHeader + kSlot * index, kSlot);
        // Each offset must lie past the slots, be a multiple of 8 and leave room for a Pidl
        // header. Each entry's own size must fit in what remains of the block.
        if (offset < itemsStart || offset % 8 != 0 || offset > block.size() - sizeof(Pidl))
            return std::nullopt;
        auto* item = reinterpret_cast<Pidl*>(base + offset);
        if (item->size < sizeof(Pidl) || item->size > block.size() - offset)
            return std::nullopt;
        // The first entry becomes the folder with no parent; every later entry is given the folder
        // as its parent.
        if (index == 0) {
            item->parent = nullptr;
            result.folder = item;
        } else {
            item->parent = result.folder;
            result.items.push_back(item);
        }
    }
    return result;
}

std::uint32_t FileClipboard::format() noexcept {
    // Registered once, on the first call, and reused after that.
    static const std::uint32_t registered = ui::registerClipboardFormat(kFormatName);
    return registered;
}

bool FileClipboard::put(ui::WindowHandle owner, bool copy, Pidl* folder,
                        std::span<Pidl* const> items) {
    // An item that is null, has no folder or cannot be copied aborts the whole put before the
    // clipboard is touched. Copies made so far are freed along with held.
    std::vector<core::ItemPtr> held;
    held.reserve(items.size() + 1);
    const auto hold = [&held](Pidl* item) {
        Pidl* copyOf = nullptr;
        if (!item || !item->folder || item->folder->MakeFullPathItem(item, &copyOf) != 0 ||
            !copyOf)
            return false;
        held.emplace_back(copyOf);
        return true;
    };
    if (!hold(folder))
        return false;
    for (Pidl* item : items) {
        if (!hold(item))
            return false;
    }
    std::vector<const Pidl*> folderAndItems;
    for (const core::ItemPtr& item : held)
        folderAndItems.push_back(item.get());
    const std::vector<std::byte> bytes = encodeFileCopyBlock(copy, folderAndItems);
    ui::MemoryBlock block(bytes.size());
    const auto target = block.lock();
    std::memcpy(target.data(), bytes.data(), bytes.size());
    block.unlock();
    // If the clipboard cannot be opened, false is returned and the previous m_held is kept.
    if (!ui::openClipboard(owner))
        return false;
    ui::emptyClipboard();
    const bool set = ui::setClipboardData(format(), std::move(block));
    ui::closeClipboard();
    // m_held is replaced only when the data was set, so the held items match what the clipboard
    // holds.
    if (set)
        m_held = std::move(held);
    return set;
}

bool FileClipboard::holdsItemsOf(ui::WindowHandle owner) const {
    // True only while items are held, this window owns the clipboard and the private format is
    // still on it.
    return !m_held.empty() && ui::clipboardOwner() == owner &&
           ui::isClipboardFormatAvailable(format());
}

std::optional<ClipboardItems> FileClipboard::read(ui::WindowHandle owner) const {
    if (!holdsItemsOf(owner) || !ui::openClipboard(owner))
        return std::nullopt;
    ui::MemoryBlock block = ui::getClipboardData(format());
    ui::closeClipboard();
    if (!block.valid())
        return std::nullopt;
    const auto bytes = block.lock();
    auto items = decodeFileCopyBlock(bytes);
    block.unlock();
    return items;
}

void FileClipboard::clear(ui::WindowHandle owner) {
    if (ui::openClipboard(owner)) {
        ui::emptyClipboard();
        ui::closeClipboard();
    }
    // m_held is cleared even when the clipboard could not be opened.
    m_held.clear();
}

}  // namespace zavro::explorer
