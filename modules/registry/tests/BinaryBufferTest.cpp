// The binary editor's rows and editing, without a window.

#include <gtest/gtest.h>

#include "BinaryBuffer.h"
#include "platform/text/Utf.h"

namespace zavro::registryfolders {
namespace {

// Each int becomes one byte, so the values stay within 0 to 255.
std::vector<std::byte> bytes(std::initializer_list<int> values) {
    std::vector<std::byte> result;
    for (int v : values)
        result.push_back(static_cast<std::byte>(v));
    return result;
}

// Rows go to UTF-8 so expectations can be written as narrow literals.
std::vector<std::string> rowsOf(const BinaryBuffer& buffer) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < buffer.rowCount(); ++row)
        rows.push_back(text::toUtf8(buffer.rowText(row)));
    return rows;
}

// A row holds four bytes: a space, four offset digits and two spaces, then each byte as two digits
// and a space, one more space, and one character per byte, with 0x1F and 0x10 shown as dots. The
// last row blanks its missing hex cells, so its characters still start at column 20.
TEST(BinaryBufferTest, TenBytesShowThreeRowsTheLastPadded) {
    const BinaryBuffer buffer(bytes({0x00, 0x41, 0x42, 0x1F, 0x20, 0x7E, 0xFF, 0x10, 0x61, 0x62}));
    const std::vector<std::string> expected = {
        " 0000  00 41 42 1F  .AB.",
        " 0004  20 7E FF 10   ~\xC3\xBF.",
        " 0008  61 62        ab",
    };
    EXPECT_EQ(rowsOf(buffer), expected);
}

TEST(BinaryBufferTest, RowsAfterFullRowsLeaveRoomForTheCursor) {
    // Empty data still has one row: its offset, then blanks up to column 20.
    EXPECT_EQ(rowsOf(BinaryBuffer{}), std::vector<std::string>{" 0000               "});
    BinaryBuffer full(std::vector<std::byte>(BinaryBuffer::kMaxBytes));
    // The cursor after the last byte needs one row past the full rows, hence 1025. Row 1023 starts
    // at 1023 × 4 = 4092, shown as 0FFC.
    EXPECT_EQ(full.rowCount(), 1025u);
    // Offsets past 0xFFFF would take five digits; 4096 bytes still fit in four.
    EXPECT_EQ(text::toUtf8(full.rowText(1023)), " 0FFC  00 00 00 00  ....");
}

TEST(BinaryBufferTest, TwoHexDigitsMakeOneInsertedByte) {
    BinaryBuffer buffer(bytes({0x11, 0x22}));
    // Hex typing inserts. The first digit adds a byte with that digit as its high nibble (a gives
    // 0xA0); the second fills the low nibble and moves the cursor past the byte.
    buffer.setCursor(1, BinaryColumn::Hex, false);
    EXPECT_TRUE(buffer.typeHexDigit(u'a'));
    EXPECT_TRUE(buffer.halfTyped());
    EXPECT_EQ(buffer.data(), bytes({0x11, 0xA0, 0x22}));
    EXPECT_TRUE(buffer.typeHexDigit(u'F'));
    EXPECT_EQ(buffer.data(), bytes({0x11, 0xAF, 0x22}));
    EXPECT_EQ(buffer.cursor(), 2u);
    EXPECT_FALSE(buffer.typeHexDigit(u'g'));
    // Backspace after one digit takes the half-made byte back.
    EXPECT_TRUE(buffer.typeHexDigit(u'3'));
    // '3' inserted byte 0x30 at position 2, so removing it restores 11 AF 22.
    EXPECT_TRUE(buffer.deleteBackward());
    EXPECT_EQ(buffer.data(), bytes({0x11, 0xAF, 0x22}));
}

TEST(BinaryBufferTest, CharactersInsertTheirLowByteAndTypingReplacesASelection) {
    BinaryBuffer buffer(bytes({1, 2, 3, 4}));
    buffer.setCursor(1, BinaryColumn::Characters, false);
    // Moving to 3 with extend set to true selects positions 1 and 2, and one typed character
    // replaces both.
    buffer.setCursor(3, BinaryColumn::Characters, true);
    EXPECT_TRUE(buffer.typeCharacter(u'\u0441'));  // a Cyrillic letter: its low byte, 0x41
    EXPECT_EQ(buffer.data(), bytes({1, 0x41, 4}));
    // In the characters column hex digits are refused, and so is a tab.
    EXPECT_FALSE(buffer.typeHexDigit(u'1')) << "hex digits belong to the hex column";
    EXPECT_FALSE(buffer.typeCharacter(u'\t'));
}

TEST(BinaryBufferTest, DeletingAndMovingStayInsideTheData) {
    struct Case {
        const char* name;
        std::size_t cursor;
        std::ptrdiff_t move;
        std::size_t expected;
    };
    const Case cases[] = {
        {"left from the start", 0, -1, 0},
        {"up from the first row", 2, -4, 0},
        {"down past the end", 5, 4, 6},
        {"down inside", 1, 4, 5},
        {"right to the end", 5, 1, 6},
        {"right at the end", 6, 1, 6},
    };
    for (const Case& c : cases) {
        BinaryBuffer buffer(bytes({1, 2, 3, 4, 5, 6}));
        buffer.setCursor(c.cursor, BinaryColumn::Hex, false);
        // A move of ±4 is one row, and the cursor stays between 0 and the size, 6: 5 + 4 stops at
        // 6, and 2 − 4 stops at 0.
        buffer.moveBy(c.move, false);
        EXPECT_EQ(buffer.cursor(), c.expected) << c.name;
    }
    BinaryBuffer buffer(bytes({1, 2, 3}));
    // At 0 nothing lies behind, and deleting forward removes the 1. At 2, now the end, nothing
    // lies ahead, and deleting backward removes the 3.
    EXPECT_FALSE(buffer.deleteBackward());
    EXPECT_TRUE(buffer.deleteForward());
    buffer.setCursor(2, BinaryColumn::Hex, false);
    EXPECT_FALSE(buffer.deleteForward());
    EXPECT_TRUE(buffer.deleteBackward());
    EXPECT_EQ(buffer.data(), bytes({2}));
}

TEST(BinaryBufferTest, FullDataRefusesAnotherByte) {
    BinaryBuffer buffer(std::vector<std::byte>(BinaryBuffer::kMaxBytes));
    EXPECT_FALSE(buffer.typeHexDigit(u'1'));
    buffer.setCursor(0, BinaryColumn::Characters, false);
    EXPECT_FALSE(buffer.typeCharacter(u'x'));
    EXPECT_EQ(buffer.data().size(), BinaryBuffer::kMaxBytes);
}

TEST(BinaryBufferTest, ThePenFindsTheByteAndColumnUnderIt) {
    const BinaryBuffer buffer(bytes({1, 2, 3, 4, 5}));
    // " 0000  01 02 03 04  ....": hex digits from character 7, characters from 20.
    struct Case {
        std::size_t row, character, position;
        BinaryColumn column;
    };
    // Each byte's hex cell spans three characters from 7, so character 11 is byte 1 and 17 is byte
    // 3. Row 1 holds only byte 4, so any point past it gives 5, the end of the data.
    const Case cases[] = {
        {0, 0, 0, BinaryColumn::Hex},          {0, 7, 0, BinaryColumn::Hex},
        {0, 11, 1, BinaryColumn::Hex},         {0, 17, 3, BinaryColumn::Hex},
        {0, 20, 0, BinaryColumn::Characters},  {0, 22, 2, BinaryColumn::Characters},
        {1, 10, 5, BinaryColumn::Hex},         {1, 40, 5, BinaryColumn::Characters},
    };
    for (const Case& c : cases) {
        const auto hit = buffer.hitAt(c.row, c.character);
        EXPECT_EQ(hit.position, c.position) << c.row << ":" << c.character;
        EXPECT_EQ(hit.column, c.column) << c.row << ":" << c.character;
    }
}

}  // namespace
}  // namespace zavro::registryfolders
