#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/WString.h"

// The binary editor's data and cursor, without a window: four bytes a row, a hex and a character
// column, a selection, and editing that always inserts.
namespace zavro::registryfolders {

enum class BinaryColumn : std::uint8_t { Hex, Characters };

class BinaryBuffer {
public:
    static constexpr std::size_t kMaxBytes = 4096;
    static constexpr std::size_t kBytesPerRow = 4;

    BinaryBuffer() = default;
    // Data past kMaxBytes is not taken: callers refuse such values before they edit them.
    explicit BinaryBuffer(std::span<const std::byte> data);

    [[nodiscard]] const std::vector<std::byte>& data() const noexcept { return m_data; }
    [[nodiscard]] std::size_t cursor() const noexcept { return m_cursor; }
    [[nodiscard]] BinaryColumn column() const noexcept { return m_column; }
    // The selected bytes [first, last); empty when nothing is selected.
    [[nodiscard]] std::size_t selectionStart() const noexcept;
    [[nodiscard]] std::size_t selectionEnd() const noexcept;
    // True after the first hex digit of a byte: the cursor stands on its low half.
    [[nodiscard]] bool halfTyped() const noexcept { return m_halfTyped; }

    // Rows shown: the data's, and the one where the cursor stands after the last byte.
    [[nodiscard]] std::size_t rowCount() const noexcept;
    // " 0000  01 02 03 04  ....": the offset (at least four hex digits), the bytes as hex and as
    // characters (below 32 as "."), three blanks for each byte past the end.
    [[nodiscard]] WString rowText(std::size_t row) const;
    // Where a column of a row's text starts (in characters), and which byte a text position
    // stands on.
    [[nodiscard]] std::size_t offsetDigits() const noexcept;
    [[nodiscard]] std::size_t hexStart() const noexcept { return offsetDigits() + 3; }
    [[nodiscard]] std::size_t characterStart() const noexcept { return hexStart() + 3 * kBytesPerRow + 1; }
    struct Hit {
        std::size_t position;
        BinaryColumn column;
    };
    [[nodiscard]] Hit hitAt(std::size_t row, std::size_t character) const noexcept;

    // Puts the cursor on a byte position; `extend` keeps the selection's other end.
    void setCursor(std::size_t position, BinaryColumn column, bool extend) noexcept;
    // Moves by a number of bytes (1 across, 4 up and down), held between the start and the end.
    void moveBy(std::ptrdiff_t bytes, bool extend) noexcept;

    // Typing: a hex digit in the hex column, a character in the character column. False when
    // the input does not apply or the data is full (the caller beeps).
    bool typeHexDigit(char16_t digit) noexcept;
    bool typeCharacter(char16_t character) noexcept;
    bool deleteBackward() noexcept;
    bool deleteForward() noexcept;

private:
    bool deleteSelection() noexcept;
    bool insert(std::byte value) noexcept;

    std::vector<std::byte> m_data;
    std::size_t m_cursor = 0;
    std::size_t m_anchor = 0;
    BinaryColumn m_column = BinaryColumn::Hex;
    bool m_halfTyped = false;
};

}  // namespace zavro::registryfolders
