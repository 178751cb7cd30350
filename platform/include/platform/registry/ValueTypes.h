#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/WString.h"

// The registry's value types, root keys and limits, with the platform's numbers.
namespace zavro::registry {

using ValueType = std::uint32_t;

namespace type {
inline constexpr ValueType None = 0;
inline constexpr ValueType Sz = 1;
inline constexpr ValueType ExpandSz = 2;
inline constexpr ValueType Binary = 3;
inline constexpr ValueType Dword = 4;
inline constexpr ValueType DwordBigEndian = 5;
inline constexpr ValueType Link = 6;
inline constexpr ValueType MultiSz = 7;
inline constexpr ValueType ResourceList = 8;
inline constexpr ValueType FullResourceDescriptor = 9;
inline constexpr ValueType ResourceRequirementsList = 10;
inline constexpr ValueType Qword = 11;
}  // namespace type

// Longest key name and value name in UTF-16 code units, and largest value data in bytes.
inline constexpr std::size_t kMaxKeyName = 255;
inline constexpr std::size_t kMaxValueName = 16383;
inline constexpr std::size_t kMaxValueData = 1024 * 1024;

// The four root keys, in the order the registry shows them.
enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users };
inline constexpr RootKey kRootKeys[] = {RootKey::ClassesRoot, RootKey::CurrentUser,
                                        RootKey::LocalMachine, RootKey::Users};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" or "HKEY_USERS".
[[nodiscard]] WStringView rootKeyName(RootKey root) noexcept;

// The root key of that name, compared without regard to case.
[[nodiscard]] std::optional<RootKey> rootKeyFromName(WStringView name) noexcept;

// One value: its type and its data exactly as stored.
struct Value {
    ValueType type = type::None;
    std::vector<std::byte> data;
};

// One value as enumeration returns it.
struct NamedValue {
    WString name;
    ValueType type = type::None;
    std::vector<std::byte> data;
};

// What a key holds, with the longest names (UTF-16 code units) and data (bytes) below it.
struct KeyInfo {
    std::uint32_t subKeys = 0;
    std::uint32_t maxSubKeyName = 0;
    std::uint32_t values = 0;
    std::uint32_t maxValueName = 0;
    std::uint32_t maxValueData = 0;
};

}  // namespace zavro::registry
