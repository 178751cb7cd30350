/*
 * Builds and parses the byte layouts of object-push packets: a one-byte opcode or reply code, a
 * big-endian 16-bit total length, then headers. The sending side uses connectPacket, putNamePacket
 * and bodyPacket, and reads replies with parseReplyHead and parseConnectReply. The receiving side
 * answers with replyPacket and connectReplyPacket and splits incoming Put packets with
 * parsePutPacket. The parsers return nullopt instead of reading past the span they are given.
 */
#include "ObexPackets.h"

#include <algorithm>

namespace zavro::core::obex {

namespace {

constexpr std::uint8_t kVersion = 0x10;
constexpr std::uint8_t kNameHeader = 0x01;
constexpr std::uint8_t kBodyHeader = 0x48;
constexpr std::uint8_t kEndOfBodyHeader = 0x49;
constexpr std::uint8_t kLengthHeader = 0xC3;
// Opcode, length, version, flags and a 16-bit largest packet: 1 + 2 + 1 + 1 + 2 bytes.
constexpr std::size_t kConnectReplySize = 7;
// The two high bits of a header's id say how its value is framed.
constexpr unsigned kKindUnicode = 0;
constexpr unsigned kKindBytes = 1;
constexpr unsigned kKindOneByte = 2;

void putByte(std::vector<std::byte>& out, std::uint8_t value) {
    out.push_back(static_cast<std::byte>(value));
}

// The high byte goes first, the big-endian order that every length and UTF-16 unit uses here.
void putU16(std::vector<std::byte>& out, std::uint16_t value) {
    putByte(out, static_cast<std::uint8_t>(value >> 8));
    putByte(out, static_cast<std::uint8_t>(value & 0xFF));
}

// The caller must ensure at + 1 is inside data.
std::uint16_t u16At(std::span<const std::byte> data, std::size_t at) {
    return static_cast<std::uint16_t>((std::to_integer<unsigned>(data[at]) << 8) |
                                      std::to_integer<unsigned>(data[at + 1]));
}

}  // namespace

std::vector<std::byte> connectPacket() {
    std::vector<std::byte> out;
    putByte(out, opcode::Connect);
    // The total length is 7: opcode, this length field, version, flags and the 2-byte largest
    // packet.
    putU16(out, 7);
    putByte(out, kVersion);
    putByte(out, 0);
    putU16(out, kOwnMaxPacket);
    return out;
}

std::optional<std::vector<std::byte>> putNamePacket(WStringView name) {
    // A 3-byte packet head, a 3-byte Name header head, 2 bytes per UTF-16 unit and a 2-byte
    // terminator; for example, "a.txt" gives 18, with a Name header length of 15.
    const std::size_t packetLength = 2 * name.size() + 8;
    if (packetLength > 0xFFFF)
        return std::nullopt;
    std::vector<std::byte> out;
    out.reserve(packetLength);
    putByte(out, opcode::Put);
    putU16(out, static_cast<std::uint16_t>(packetLength));
    putByte(out, kNameHeader);
    putU16(out, static_cast<std::uint16_t>(packetLength - kHeadSize));
    for (char16_t unit : name)
        putU16(out, static_cast<std::uint16_t>(unit));
    putU16(out, 0);
    return out;
}

std::vector<std::byte> bodyPacket(std::span<const std::byte> data, bool last) {
    std::vector<std::byte> out;
    out.reserve(data.size() + kBodyOverhead);
    putByte(out, last ? opcode::PutFinal : opcode::Put);
    // The packet length counts its own head and the body header's head. For example, 1018 data
    // bytes make a 1024-byte packet whose body header length is 1021.
    putU16(out, static_cast<std::uint16_t>(data.size() + kBodyOverhead));
    putByte(out, last ? kEndOfBodyHeader : kBodyHeader);
    putU16(out, static_cast<std::uint16_t>(data.size() + kHeadSize));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::optional<ReplyHead> parseReplyHead(std::span<const std::byte> head) {
    if (head.size() < kHeadSize)
        return std::nullopt;
    // Byte 0 is the code and bytes 1-2 the big-endian total length.
    const ReplyHead parsed{std::to_integer<std::uint8_t>(head[0]), u16At(head, 1)};
    if (parsed.length < kHeadSize)
        return std::nullopt;
    return parsed;
}

std::optional<ConnectReply> parseConnectReply(std::span<const std::byte> packet) {
    const auto head = parseReplyHead(packet);
    // The length field must equal the bytes given, and at least 7 bytes must be present before
    // version, flags and largest packet are read at offsets 3, 4 and 5-6.
    if (!head || head->length != packet.size() || packet.size() < kConnectReplySize)
        return std::nullopt;
    return ConnectReply{head->code, std::to_integer<std::uint8_t>(packet[3]),
                        std::to_integer<std::uint8_t>(packet[4]), u16At(packet, 5)};
}

std::size_t bodyDataSize(std::uint16_t maxPacket) noexcept {
    // A receiver whose largest packet is no more than the 6 overhead bytes gets 0. For example,
    // maxPacket 1024 gives 1018, while 2000 is capped to 1024.
    if (maxPacket <= kBodyOverhead)
        return 0;
    return std::min<std::size_t>(kMaxBodyData, maxPacket - kBodyOverhead);
}

WStringView objectName(WStringView path) noexcept {
    // Only a backslash separates; a path without one is returned whole.
    const std::size_t slash = path.rfind(u'\\');
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

std::vector<std::byte> replyPacket(std::uint8_t code) {
    std::vector<std::byte> out;
    putByte(out, code);
    putU16(out, static_cast<std::uint16_t>(kHeadSize));
    return out;
}

std::vector<std::byte> connectReplyPacket() {
    // The same bytes as Connect, including this side's version and kOwnMaxPacket, with the opcode
    // replaced by the Success code.
    std::vector<std::byte> out = connectPacket();
    out[0] = static_cast<std::byte>(reply::Success);
    return out;
}

std::optional<PutContent> parsePutPacket(std::span<const std::byte> packet) {
    // The length field must equal the packet's real size.
    if (packet.size() < kHeadSize || u16At(packet, 1) != packet.size())
        return std::nullopt;
    PutContent content;
    std::size_t at = kHeadSize;
    while (at < packet.size()) {
        const auto id = std::to_integer<std::uint8_t>(packet[at]);
        // The top two bits choose the framing. Kinds 0 and 1 carry a 2-byte length after the id,
        // kind 2 a one-byte value (2 bytes in all), and kind 3 a four-byte value (5 bytes in all).
        const unsigned kind = id >> 6;
        std::size_t length = 0;
        if (kind == kKindOneByte) {
            length = 2;
        } else if (kind == kKindUnicode || kind == kKindBytes) {
            if (packet.size() - at < 3)
                return std::nullopt;
            length = u16At(packet, at + 1);
            // A length below 3 could not hold the id and its length field, and it would keep the
            // loop from moving forward.
            if (length < 3)
                return std::nullopt;
        } else {
            length = 5;
        }
        if (length > packet.size() - at)
            return std::nullopt;
        // The value starts after the id and, for length-framed kinds, after the length field too.
        const std::size_t head = kind <= kKindBytes ? 3 : 1;
        const std::span<const std::byte> value = packet.subspan(at + head, length - head);
        if (id == kNameHeader) {
            if (value.size() % 2 != 0)
                return std::nullopt;
            WString name;
            for (std::size_t i = 0; i < value.size(); i += 2)
                name.push_back(static_cast<char16_t>(u16At(value, i)));
            // Trailing NUL units, such as the terminator putNamePacket writes, are dropped.
            while (!name.empty() && name.back() == u'\0')
                name.pop_back();
            content.name = std::move(name);
        } else if (id == kLengthHeader) {
            // A kind-3 value is always 4 bytes, read here as two big-endian halves.
            content.length = static_cast<std::uint32_t>(u16At(value, 0)) << 16 | u16At(value, 2);
        } else if (id == kBodyHeader || id == kEndOfBodyHeader) {
            // Several body headers may occur. Each span points into `packet`, so the packet must
            // outlive the result. An End-of-Body anywhere in the packet marks the content as
            // final.
            content.bodies.push_back(value);
            content.endOfBody = content.endOfBody || id == kEndOfBodyHeader;
        }
        // Headers with other ids are skipped by their length.
        at += length;
    }
    return content;
}

}  // namespace zavro::core::obex
