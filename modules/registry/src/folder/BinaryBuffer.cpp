/*
 * Holds the binary editor's bytes with a cursor, a selection anchor, the column in use and whether
 * a hex byte is half typed, and lays rows out as text. Typing and deleting first remove any
 * selection. A hex byte takes two calls: the first inserts its high half and the second fills the
 * low half and moves on. m_cursor is only set in setCursor, which clamps it, ends a half-typed
 * byte and, unless extending, collapses the selection.
 */
#include "BinaryBuffer.h"

#include <algorithm>
#include <optional>

namespace zavro::registryfolders {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

std::optional<int> hexValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return std::nullopt;
}

}  // namespace

BinaryBuffer::BinaryBuffer(std::span<const std::byte> data)
    : m_data(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(data.size(), kMaxBytes))) {}

std::size_t BinaryBuffer::selectionStart() const noexcept { return std::min(m_cursor, m_anchor); }

std::size_t BinaryBuffer::selectionEnd() const noexcept { return std::max(m_cursor, m_anchor); }

// One row past the full rows is kept for a cursor after the last byte, so 8 bytes give 3 rows and
// 6 give 2.
std::size_t BinaryBuffer::rowCount() const noexcept { return m_data.size() / kBytesPerRow + 1; }

std::size_t BinaryBuffer::offsetDigits() const noexcept {
    // Grows past four digits only while the size needs more. With at most kMaxBytes (0x1000) bytes
    // it stays at four.
    std::size_t digits = 4;
    for (std::size_t last = m_data.size(); last >> (4 * digits); ++digits) {
    }
    return digits;
}

WString BinaryBuffer::rowText(std::size_t row) const {
    const std::size_t first = row * kBytesPerRow;
    const std::size_t digits = offsetDigits();
    // With four offset digits the row is laid out as a blank, the offset at 1 to 4, the hex bytes
    // from 7 at three characters each, and the characters from 20. A missing byte leaves blanks.
    WString text(characterStart() + kBytesPerRow, u' ');
    for (std::size_t d = 0; d < digits; ++d)
        text[1 + d] = kHexDigits[(first >> (4 * (digits - 1 - d))) & 0xF];
    std::size_t shown = 0;
    for (std::size_t i = 0; i < kBytesPerRow && first + i < m_data.size(); ++i, ++shown) {
        const auto value = std::to_integer<unsigned>(m_data[first + i]);
        text[hexStart() + 3 * i] = kHexDigits[value >> 4];
        text[hexStart() + 3 * i + 1] = kHexDigits[value & 0xF];
        text[characterStart() + i] = value < 32 ? u'.' : static_cast<char16_t>(value);
    }
    // The character column is cut to the bytes present, so the text ends after the row's last
    // byte.
    text.resize(characterStart() + shown);
    return text;
}

BinaryBuffer::Hit BinaryBuffer::hitAt(std::size_t row, std::size_t character) const noexcept {
    const std::size_t first = row * kBytesPerRow;
    Hit hit{first, BinaryColumn::Hex};
    // The blank just before the character column already counts as its first byte. Positions are
    // held to the row's four bytes plus the one after, then to the data's end.
    if (character >= characterStart() - 1) {
        hit.column = BinaryColumn::Characters;
        hit.position += std::min(character - std::min(character, characterStart()), kBytesPerRow);
    } else if (character >= hexStart()) {
        // A byte's two digits and the blank after them all give that byte, so with hexStart 7,
        // character 13 gives byte 2. A click on the offset lands on the row's first byte.
        hit.position += std::min((character - hexStart()) / 3, kBytesPerRow);
    }
    hit.position = std::min(hit.position, m_data.size());
    return hit;
}

void BinaryBuffer::setCursor(std::size_t position, BinaryColumn column, bool extend) noexcept {
    m_cursor = std::min(position, m_data.size());
    m_column = column;
    // Any move ends a half-typed byte and leaves its low half zero.
    m_halfTyped = false;
    if (!extend)
        m_anchor = m_cursor;
}

void BinaryBuffer::moveBy(std::ptrdiff_t bytes, bool extend) noexcept {
    // Clamps in signed numbers so a move before byte 0 stops there: a cursor at 2 moved by -4
    // lands on 0.
    const auto target = static_cast<std::ptrdiff_t>(m_cursor) + bytes;
    setCursor(static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
                  target, 0, static_cast<std::ptrdiff_t>(m_data.size()))),
              m_column, extend);
}

bool BinaryBuffer::deleteSelection() noexcept {
    if (m_cursor == m_anchor)
        return false;
    const std::size_t first = selectionStart();
    m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(first),
                 m_data.begin() + static_cast<std::ptrdiff_t>(selectionEnd()));
    setCursor(first, m_column, false);
    return true;
}

bool BinaryBuffer::insert(std::byte value) noexcept {
    if (m_data.size() >= kMaxBytes)
        return false;
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(m_cursor), value);
    return true;
}

bool BinaryBuffer::typeHexDigit(char16_t digit) noexcept {
    const auto value = hexValue(digit);
    if (!value || m_column != BinaryColumn::Hex)
        return false;
    // The second digit fills the low half of the byte under the cursor and moves on. Typing A then
    // 7 inserts 0xA0, then makes it 0xA7.
    if (m_halfTyped) {
        auto& typed = m_data[m_cursor];
        typed = (typed & std::byte{0xF0}) | static_cast<std::byte>(*value);
        setCursor(m_cursor + 1, m_column, false);
        return true;
    }
    deleteSelection();
    if (!insert(static_cast<std::byte>(*value << 4)))
        return false;
    m_halfTyped = true;
    return true;
}

bool BinaryBuffer::typeCharacter(char16_t character) noexcept {
    if (character < 32 || m_column != BinaryColumn::Characters)
        return false;
    deleteSelection();
    // Only the low byte of the UTF-16 unit is kept.
    if (!insert(static_cast<std::byte>(character & 0xFF)))
        return false;
    setCursor(m_cursor + 1, m_column, false);
    return true;
}

bool BinaryBuffer::deleteBackward() noexcept {
    if (deleteSelection())
        return true;
    // A byte whose second digit is still to come goes back as it came.
    if (m_halfTyped)
        return deleteForward();
    if (m_cursor == 0)
        return false;
    setCursor(m_cursor - 1, m_column, false);
    return deleteForward();
}

bool BinaryBuffer::deleteForward() noexcept {
    if (deleteSelection())
        return true;
    if (m_cursor >= m_data.size())
        return false;
    m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(m_cursor));
    // Re-setting the cursor ends the half-typed state and brings the anchor along.
    setCursor(m_cursor, m_column, false);
    return true;
}

}  // namespace zavro::registryfolders
