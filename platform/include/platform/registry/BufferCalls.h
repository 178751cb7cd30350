#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/ErrorCodes.h"
#include "platform/registry/Key.h"

// Registry reads in the platform's shape, for callers that hand over their own buffers. The
// rules are the platform's:
// - A data buffer needs its size; without a buffer the call only reports the size needed.
// - When the data does not fit, the call fails with err::MoreData and reports the size needed.
// - Name buffers are counted in UTF-16 code units and must hold the terminating zero; on
//   success the count is the name's length without it. A name that does not fit fails with
//   err::MoreData and leaves the count as it was.
// - Past the last sub-key or value, err::NoMoreItems.
namespace zavro::registry {

[[nodiscard]] ErrorCode queryValueInto(const Key& key, WStringView name, ValueType* type,
                                       std::byte* data, std::uint32_t* dataSize) noexcept;

[[nodiscard]] ErrorCode enumKeyInto(const Key& key, std::uint32_t index, char16_t* name,
                                    std::uint32_t* nameChars) noexcept;

[[nodiscard]] ErrorCode enumValueInto(const Key& key, std::uint32_t index, char16_t* name,
                                      std::uint32_t* nameChars, ValueType* type, std::byte* data,
                                      std::uint32_t* dataSize) noexcept;

}  // namespace zavro::registry
