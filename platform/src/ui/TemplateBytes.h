/*
 * Serializes dialog and menu templates as little-endian 16-bit units. TemplateWriter appends
 * values to a byte vector that take() hands out, and TemplateReader walks a byte span with a
 * cursor. The reader gives the same values back only when they are read in the same order and with
 * the same widths. A string is stored as a 16-bit count followed by that many UTF-16 units.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/WString.h"

// Little-endian reading and writing of the binary dialog and menu templates.
namespace zavro::ui::detail {

class TemplateWriter {
public:
    // Only the low 16 bits of v are written, low byte first, so 0x1234 becomes the bytes 0x34 then
    // 0x12.
    void u16(std::uint32_t v) {
        m_bytes.push_back(static_cast<std::byte>(v & 0xFF));
        m_bytes.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Negative values are stored in two's complement, so -1 is written as 0xFFFF and i16() reads
    // it back as -1.
    void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    void str(WStringView s) {
        // Strings longer than 65535 units are cut to 65535, so the count always matches the number
        // of units that follow.
        u16(static_cast<std::uint32_t>(std::min<std::size_t>(s.size(), 0xFFFF)));
        for (std::size_t i = 0; i < s.size() && i < 0xFFFF; ++i)
            u16(s[i]);
    }
    // Moves the collected bytes out. Call it once the whole template has been written.
    [[nodiscard]] std::vector<std::byte> take() { return std::move(m_bytes); }

private:
    std::vector<std::byte> m_bytes;
};

// Reads until the bytes run out; then every read yields 0 and ok() turns false.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::uint16_t u16() {
        // A short read also moves the cursor to the end. Every later read then fails too, instead
        // of picking up a stray byte.
        if (m_bytes.size() - m_offset < 2) {
            m_ok = false;
            m_offset = m_bytes.size();
            return 0;
        }
        const auto v =
            static_cast<std::uint16_t>(std::to_integer<unsigned>(m_bytes[m_offset]) |
                                       (std::to_integer<unsigned>(m_bytes[m_offset + 1]) << 8));
        m_offset += 2;
        return v;
    }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    int i16() { return static_cast<std::int16_t>(u16()); }
    WString str() {
        const std::size_t count = u16();
        // The count is checked against the remaining bytes before anything is allocated, so a
        // corrupt count cannot produce a huge string. In that case the result is empty and ok()
        // turns false.
        if ((m_bytes.size() - m_offset) / 2 < count) {
            m_ok = false;
            m_offset = m_bytes.size();
            return {};
        }
        WString s(count, u'\0');
        for (auto& c : s)
            c = static_cast<char16_t>(u16());
        return s;
    }
    [[nodiscard]] bool ok() const noexcept { return m_ok; }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_offset = 0;
    bool m_ok = true;
};

}  // namespace zavro::ui::detail
