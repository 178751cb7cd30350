/*
 * Reads a resource module blob and looks up resources by type and id. The header holds a magic, a
 * version at offset 4 and an entry count at offset 8. Each entry holds a 16-bit type and 32-bit
 * id, offset and size, all little-endian. fromBlob validates the whole directory once, so find can
 * binary-search it without bounds checks. loadFile reads a file into shared memory that the module
 * owns; fromBlob only refers to the caller's bytes.
 */
#include "platform/res/ResourceModule.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace zavro::res {

namespace {

std::uint16_t read16(std::span<const std::byte> bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) |
                                      std::to_integer<unsigned>(bytes[at + 1]) << 8);
}

std::uint32_t read32(std::span<const std::byte> bytes, std::size_t at) noexcept {
    // The low half comes from at and the high half from at + 2, so the value is little-endian.
    return read16(bytes, at) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}

struct Entry {
    std::uint16_t type;
    std::uint32_t id;
    std::uint32_t offset;
    std::uint32_t size;
};

Entry entryAt(std::span<const std::byte> blob, std::uint32_t index) noexcept {
    const std::size_t at = kHeaderSize + std::size_t{index} * kEntrySize;
    return {read16(blob, at), read32(blob, at + 4), read32(blob, at + 8), read32(blob, at + 12)};
}

std::uint32_t entryCount(std::span<const std::byte> blob) noexcept {
    return read32(blob, 8);
}

// Checks the whole directory once, so that lookups can trust it.
bool isWellFormed(std::span<const std::byte> blob) noexcept {
    if (blob.size() < kHeaderSize || std::memcmp(blob.data(), kMagic, 4) != 0 ||
        read16(blob, 4) != kVersion) {
        return false;
    }
    // The count is widened to 64 bits so that header + count × entry size cannot wrap around
    // before it is compared with the blob size.
    const std::uint64_t count = entryCount(blob);
    if (kHeaderSize + count * kEntrySize > blob.size())
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry entry = entryAt(blob, i);
        // The sum is done in 64 bits, so offset 0xFFFFFFF0 with size 0x20 is rejected instead of
        // wrapping to a small value.
        if (std::uint64_t{entry.offset} + entry.size > blob.size())
            return false;
        if (i > 0) {
            const Entry previous = entryAt(blob, i - 1);
            // Entries must rise strictly by (type, id). This rules out duplicates and is the order
            // that find's binary search relies on.
            if (std::pair(previous.type, previous.id) >= std::pair(entry.type, entry.id))
                return false;
        }
    }
    return true;
}

}  // namespace

Result<ResourceModule> ResourceModule::fromBlob(std::span<const std::byte> blob) {
    if (!isWellFormed(blob))
        return Failure{err::BadFormat};
    ResourceModule module;
    // Only the span is kept; the caller's bytes must stay alive as long as the module does.
    module.m_blob = blob;
    return module;
}

Result<ResourceModule> ResourceModule::loadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure{err::FileNotFound};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0)
        return Failure{err::ReadFault};
    std::shared_ptr<std::byte[]> bytes =
        std::make_shared<std::byte[]>(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.get()), size))
        return Failure{err::ReadFault};
    ResourceModule module = ZTRY(fromBlob({bytes.get(), static_cast<std::size_t>(size)}));
    // The module takes ownership after validation, so the span set by fromBlob stays valid for the
    // module's lifetime.
    module.m_owned = std::move(bytes);
    return module;
}

std::optional<std::span<const std::byte>> ResourceModule::find(ResourceType type,
                                                               std::uint32_t id) const noexcept {
    // A default-constructed module has an empty blob and is treated as having no entries.
    std::uint32_t low = 0, high = m_blob.empty() ? 0 : entryCount(m_blob);
    const auto key = std::pair(static_cast<std::uint16_t>(type), id);
    while (low < high) {
        // Written this way so that the midpoint cannot overflow. With low 0 and high 5, the first
        // probe is entry 2.
        const std::uint32_t middle = low + (high - low) / 2;
        const Entry entry = entryAt(m_blob, middle);
        const auto here = std::pair(entry.type, entry.id);
        if (here == key)
            return m_blob.subspan(entry.offset, entry.size);
        if (here < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return std::nullopt;
}

std::optional<WString> ResourceModule::string(std::uint32_t id) const {
    const auto bytes = find(ResourceType::String, id);
    if (!bytes)
        return std::nullopt;
    // Each UTF-16 unit takes two bytes; an odd trailing byte is dropped, and NULs are kept as part
    // of the text.
    WString text(bytes->size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = read16(*bytes, 2 * i);
    return text;
}

}  // namespace zavro::res
