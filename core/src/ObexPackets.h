#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/WString.h"

// The object-push packets this system sends and the replies it reads. Every length is
// big-endian and counts the packet's 3-byte head.
namespace zavro::core::obex {

namespace opcode {
inline constexpr std::uint8_t Connect = 0x80;
inline constexpr std::uint8_t Disconnect = 0x81;
inline constexpr std::uint8_t Put = 0x02;
inline constexpr std::uint8_t PutFinal = 0x82;
inline constexpr std::uint8_t Abort = 0xFF;
}  // namespace opcode

namespace reply {
inline constexpr std::uint8_t Continue = 0x90;
inline constexpr std::uint8_t Success = 0xA0;
inline constexpr std::uint8_t BadRequest = 0xC0;
inline constexpr std::uint8_t Forbidden = 0xC3;
inline constexpr std::uint8_t NotImplemented = 0xD1;
}  // namespace reply

inline constexpr std::size_t kHeadSize = 3;
// The largest packet this side takes, announced in Connect, and the most data one body carries.
inline constexpr std::uint16_t kOwnMaxPacket = 0x0400;
inline constexpr std::size_t kMaxBodyData = 1024;
// What a Put body packet adds to its data: the packet head and the body header's head.
inline constexpr std::size_t kBodyOverhead = 6;

[[nodiscard]] std::vector<std::byte> connectPacket();
// Put with the Name header: `name` as big-endian UTF-16 with its terminator. None when the
// packet would not fit its 16-bit length.
[[nodiscard]] std::optional<std::vector<std::byte>> putNamePacket(WStringView name);
// A body packet, End-of-Body in a final Put when `last`.
[[nodiscard]] std::vector<std::byte> bodyPacket(std::span<const std::byte> data, bool last);

// The head of a reply: its code and the whole packet's length.
struct ReplyHead {
    std::uint8_t code = 0;
    std::uint16_t length = 0;
};
// The head of a reply from its first three bytes; none when its length cannot even hold them.
[[nodiscard]] std::optional<ReplyHead> parseReplyHead(std::span<const std::byte> head);

// A whole reply to Connect: code, version, flags and the receiver's largest packet. None when
// it is shorter than those fields or its length field disagrees with the bytes.
struct ConnectReply {
    std::uint8_t code = 0;
    std::uint8_t version = 0;
    std::uint8_t flags = 0;
    std::uint16_t maxPacket = 0;
};
[[nodiscard]] std::optional<ConnectReply> parseConnectReply(std::span<const std::byte> packet);

// The receiving side: a reply of its code alone, and the reply to Connect announcing this side's
// largest packet.
[[nodiscard]] std::vector<std::byte> replyPacket(std::uint8_t code);
[[nodiscard]] std::vector<std::byte> connectReplyPacket();

// What a Put packet a sender pushes carries: the object's name (from big-endian UTF-16 without
// its terminator), its announced length, and its data, End-of-Body saying it is the last.
struct PutContent {
    std::optional<WString> name;
    std::optional<std::uint32_t> length;
    std::vector<std::span<const std::byte>> bodies;  // into the packet
    bool endOfBody = false;
};
// The headers of a whole Put packet; none when a header runs past the packet, a length field
// cannot hold its header's head, or a name is not whole UTF-16.
[[nodiscard]] std::optional<PutContent> parsePutPacket(std::span<const std::byte> packet);

// The data one body packet carries for a receiver that takes packets of `maxPacket` bytes: at
// most 1024, 0 when such a receiver cannot take a body at all.
[[nodiscard]] std::size_t bodyDataSize(std::uint16_t maxPacket) noexcept;

// The name an object is pushed under: the part of a device path after its last "\".
[[nodiscard]] WStringView objectName(WStringView path) noexcept;

}  // namespace zavro::core::obex
