#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Result.h"
#include "platform/registry/Key.h"

// The common cases of settings code, on the current store (Store::current) or on a key.
namespace zavro::registry {

[[nodiscard]] Result<Key> openKey(RootKey root, WStringView path);
[[nodiscard]] Result<CreatedKey> createKey(RootKey root, WStringView path);

// A DWORD counts only when exactly 4 bytes are stored (read little-endian, whatever the type),
// so a setting of another size keeps the caller's default.
[[nodiscard]] std::optional<std::uint32_t> readDword(const Key& key, WStringView name);
// REG_SZ or REG_EXPAND_SZ text up to its first zero.
[[nodiscard]] std::optional<WString> readString(const Key& key, WStringView name);
// REG_DWORD; REG_SZ stored with its terminating zero.
[[nodiscard]] Result<void> writeDword(const Key& key, WStringView name, std::uint32_t value);
[[nodiscard]] Result<void> writeString(const Key& key, WStringView name, WStringView value);

// The same by key path; reads of a missing key give nothing, writes create the key.
[[nodiscard]] std::optional<std::uint32_t> readDword(RootKey root, WStringView path,
                                                     WStringView name);
[[nodiscard]] std::optional<WString> readString(RootKey root, WStringView path, WStringView name);
[[nodiscard]] Result<void> writeDword(RootKey root, WStringView path, WStringView name,
                                      std::uint32_t value);
[[nodiscard]] Result<void> writeString(RootKey root, WStringView path, WStringView name,
                                       WStringView value);

}  // namespace zavro::registry
