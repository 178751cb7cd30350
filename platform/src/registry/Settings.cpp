/*
 * Reads and writes DWORD and string values of registry keys in the current store, encoding both as
 * little-endian bytes. The path overloads open the key through Store::current for reads, or create
 * it for writes, and then hand over to the Key overloads. Reads turn any failure, wrong size or
 * wrong type into an empty optional. Writes pass on the store's errors.
 */
#include "platform/registry/Settings.h"

#include <array>

#include "platform/registry/Store.h"

namespace zavro::registry {

Result<Key> openKey(RootKey root, WStringView path) {
    const auto store = ZTRY(Store::current());
    return store->root(root).open(path);
}

Result<CreatedKey> createKey(RootKey root, WStringView path) {
    const auto store = ZTRY(Store::current());
    return store->root(root).create(path);
}

std::optional<std::uint32_t> readDword(const Key& key, WStringView name) {
    const Result<Value> value = key.queryValue(name);
    // Only the data size is checked, not the value's type, so any value of exactly four bytes is
    // read as a DWORD.
    if (!value.ok() || value->data.size() != 4)
        return std::nullopt;
    const auto& d = value->data;
    // Little-endian: the bytes 0x78 0x56 0x34 0x12 give 0x12345678.
    return std::to_integer<std::uint32_t>(d[0]) | std::to_integer<std::uint32_t>(d[1]) << 8 |
           std::to_integer<std::uint32_t>(d[2]) << 16 | std::to_integer<std::uint32_t>(d[3]) << 24;
}

std::optional<WString> readString(const Key& key, WStringView name) {
    const Result<Value> value = key.queryValue(name);
    if (!value.ok() || (value->type != type::Sz && value->type != type::ExpandSz)) {
        return std::nullopt;
    }
    WString text;
    const auto& d = value->data;
    // Byte pairs are read as little-endian UTF-16 units, and an odd trailing byte is dropped.
    // Reading stops at the first NUL unit, so data without a terminator is read whole.
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(d[i]) |
                                             std::to_integer<unsigned>(d[i + 1]) << 8);
        if (c == u'\0')
            break;
        text.push_back(c);
    }
    return text;
}

Result<void> writeDword(const Key& key, WStringView name, std::uint32_t value) {
    const std::array<std::byte, 4> data = {std::byte(value & 0xFF), std::byte(value >> 8 & 0xFF),
                                           std::byte(value >> 16 & 0xFF), std::byte(value >> 24)};
    return key.setValue(name, type::Dword, data);
}

Result<void> writeString(const Key& key, WStringView name, WStringView value) {
    std::vector<std::byte> data;
    data.reserve((value.size() + 1) * 2);
    for (const char16_t c : value) {
        data.push_back(std::byte(c & 0xFF));
        data.push_back(std::byte(c >> 8));
    }
    // Appends the terminating NUL unit. For example, "ab" is stored as 6 bytes: 61 00 62 00 00 00.
    data.insert(data.end(), 2, std::byte{0});
    return key.setValue(name, type::Sz, data);
}

std::optional<std::uint32_t> readDword(RootKey root, WStringView path, WStringView name) {
    const Result<Key> key = openKey(root, path);
    // A missing key reads the same as a missing value: nullopt.
    return key.ok() ? readDword(*key, name) : std::nullopt;
}

std::optional<WString> readString(RootKey root, WStringView path, WStringView name) {
    const Result<Key> key = openKey(root, path);
    return key.ok() ? readString(*key, name) : std::nullopt;
}

Result<void> writeDword(RootKey root, WStringView path, WStringView name, std::uint32_t value) {
    // createKey makes any missing keys on the path, so a write never fails just because the path
    // does not exist yet.
    const CreatedKey created = ZTRY(createKey(root, path));
    return writeDword(created.key, name, value);
}

Result<void> writeString(RootKey root, WStringView path, WStringView name, WStringView value) {
    const CreatedKey created = ZTRY(createKey(root, path));
    return writeString(created.key, name, value);
}

}  // namespace zavro::registry
