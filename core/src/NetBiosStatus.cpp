/*
 * Builds the fixed 50-byte node-status query and reads a computer name back out of an answer. The
 * query is zero-filled, with only its header and question bytes set. The parser checks the
 * answer's length and transaction, then walks the 18-byte name entries that follow the count byte.
 * It keeps only a single unique name whose suffix byte is zero.
 */
#include "NetBiosStatus.h"

#include <string>

#include "platform/text/CodePage.h"

namespace zavro::core::netscan {

namespace {

constexpr std::size_t kMinimumAnswer = 58;
constexpr std::size_t kNameCountAt = 56;
constexpr std::size_t kNamesAt = 57;
constexpr std::size_t kNameEntry = 18;
constexpr std::size_t kNameChars = 15;
constexpr std::uint8_t kGroupFlag = 0x80;

std::uint8_t byteAt(std::span<const std::byte> data, std::size_t at) {
    return std::to_integer<std::uint8_t>(data[at]);
}

}  // namespace

std::array<std::byte, kQuerySize> nodeStatusQuery(std::uint16_t transaction) noexcept {
    // Bytes not set below stay zero from value-initialisation.
    std::array<std::byte, kQuerySize> query{};
    const auto put = [&](std::size_t at, std::uint8_t value) { query[at] = std::byte{value}; };
    put(0, static_cast<std::uint8_t>(transaction >> 8));
    put(1, static_cast<std::uint8_t>(transaction & 0xFF));
    put(2, 0x00);
    put(3, 0x10);  // broadcast
    put(5, 1);     // one question
    // The wildcard name "*" encoded: 32 characters, "CK" and thirty "A", and the terminator.
    put(12, 32);
    put(13, 'C');
    put(14, 'K');
    for (std::size_t i = 15; i < 45; ++i)
        put(i, 'A');
    put(45, 0);
    put(47, 0x21);  // node status
    put(49, 1);     // internet class
    return query;
}

std::optional<WString> parseNodeStatus(std::span<const std::byte> answer,
                                       std::uint16_t transaction) {
    if (answer.size() < kMinimumAnswer)
        return std::nullopt;
    // The first two bytes must hold the transaction, high byte first, as the query wrote it.
    if (((std::uint16_t{byteAt(answer, 0)} << 8) | byteAt(answer, 1)) != transaction)
        return std::nullopt;
    const std::size_t count = byteAt(answer, kNameCountAt);
    // The entries must leave at least one byte after them: with 2 names, 57 + 36 = 93, so the
    // answer needs 94 bytes or more.
    if (kNamesAt + kNameEntry * count >= answer.size())
        return std::nullopt;
    std::optional<std::string> computer;
    bool groupSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = answer.subspan(kNamesAt + kNameEntry * i, kNameEntry);
        // Byte 15 of an entry is its suffix, and only entries with a zero suffix are considered.
        if (byteAt(entry, kNameChars) != 0)
            continue;
        // The high bit of byte 16 marks a group name. One group name is passed over, but a second
        // one rejects the answer.
        const bool group = (byteAt(entry, kNameChars + 1) & kGroupFlag) != 0;
        if (group) {
            if (groupSeen)
                return std::nullopt;
            groupSeen = true;
            continue;
        }
        // The name is the entry's first 15 bytes, blank-padded.
        std::string name(reinterpret_cast<const char*>(entry.data()), kNameChars);
        if (name.starts_with("IS~"))
            continue;
        if (computer)
            return std::nullopt;
        // A name of only blanks becomes empty here and is rejected below.
        name.erase(name.find_last_not_of(' ') + 1);
        computer = std::move(name);
    }
    if (!computer || computer->empty())
        return std::nullopt;
    // The kept name is decoded from the ANSI code page.
    return text::decode(text::CodePage::Ansi, *computer);
}

}  // namespace zavro::core::netscan
