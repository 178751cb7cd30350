#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/WString.h"

// The NetBIOS node-status query the neighbourhood scan sends to port 137 of every address, and
// the computer name read from an answer.
namespace zavro::core::netscan {

inline constexpr std::uint16_t kNetBiosPort = 137;
inline constexpr std::size_t kQuerySize = 50;

[[nodiscard]] std::array<std::byte, kQuerySize> nodeStatusQuery(std::uint16_t transaction) noexcept;

// The computer's name in an answer to our query with `transaction`: the one unique name of
// suffix 0 (not an "IS~" name), trailing blanks removed. None for answers too short for their
// name count, of another transaction, without such a name, or with two of them or two group
// names of suffix 0.
[[nodiscard]] std::optional<WString> parseNodeStatus(std::span<const std::byte> answer,
                                                     std::uint16_t transaction);

}  // namespace zavro::core::netscan
