/*
 * Tests chooseViewMode, which picks a view from the file name, the first bytes of the file and
 * whether a picture decode failed. Also tests resolveViewMode, which applies a view the user
 * forced. The cases fix the order of the rules. A byte-order mark beats a .txt name. Extensions
 * for HTML, rich text, ink notes and pictures come before content, and the HTML extension wins
 * even over the mark. A failed picture falls back to a choice by content.
 */
#include <string>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "ViewMode.h"

namespace zavro::viewer {
namespace {

// Concatenates the piece the given number of times; zero or fewer gives an empty string.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Text needs high bytes below ten percent and no control bytes other than CR, LF and tab. An empty
// head counts as not text.
TEST(ViewModeTest, AutomaticChoice) {
    const std::string ninetyPercent = repeat("abcdefghi\x80", 20);  // exactly 90 % printable
    const std::string overNinety = repeat("abcdefghij\x80", 20);    // 10 of 11 printable
    const struct {
        const char* name;
        WStringView file;
        std::string head;
        bool pictureFailed;
        ViewMode expected;
    } cases[] = {
        {"plain text", u"\\a.dat", "line one\r\n\tline two\n", false, ViewMode::AnsiText},
        {"high bytes at 10 % make hex", u"\\a.txt", ninetyPercent, false, ViewMode::Hex},
        {"high bytes under 10 % stay text", u"\\a.txt", overNinety, false, ViewMode::AnsiText},
        {"a control byte makes hex", u"\\a.txt", "text\x01text", false, ViewMode::Hex},
        {"byte-order mark beats .txt", u"\\a.txt", std::string("\xFF\xFEh\0i\0", 6), false,
         ViewMode::UnicodeText},
        {"html by extension", u"\\x\\Page.HTM", "plain", false, ViewMode::Html},
        {"html long extension", u"\\page.html", "\xFF\xFE", false, ViewMode::Html},
        {"rich text by extension", u"\\doc.rtf", "plain", false, ViewMode::RichText},
        {"rich text by signature", u"\\doc.dat", "{\\RtF1\\ansi}", false, ViewMode::RichText},
        {"ink note", u"\\note.pwi", "", false, ViewMode::InkNote},
        {"picture", u"\\photo.JPEG", "\x01\x02", false, ViewMode::Picture},
        {"2-bit picture", u"\\icon.2bp", "BM", false, ViewMode::Picture},
        {"failed picture falls back", u"\\photo.png", "\x89PNG\x01", true, ViewMode::Hex},
        {"failed picture as text", u"\\photo.gif", "not a gif", true, ViewMode::AnsiText},
        {"extension after the last dot", u"\\a.png.txt", "abc", false, ViewMode::AnsiText},
        {"empty file is not text", u"\\empty", "", false, ViewMode::Hex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension is taken after the last dot and compared without regard to case.
        EXPECT_EQ(chooseViewMode(c.file, asBytes(c.head), c.pictureFailed), c.expected);
    }
}

TEST(ViewModeTest, ForcedModes) {
    // A forced Unicode view holds only when the head starts with the byte-order mark; otherwise
    // the ANSI view is used.
    EXPECT_EQ(resolveViewMode(ViewMode::UnicodeText, u"\\a.txt", asBytes("ab"), false),
              ViewMode::AnsiText);
    EXPECT_EQ(resolveViewMode(ViewMode::UnicodeText, u"\\a.txt", asBytes("\xFF\xFE"), false),
              ViewMode::UnicodeText);
    EXPECT_EQ(resolveViewMode(ViewMode::Hex, u"\\a.txt", asBytes("ab"), false), ViewMode::Hex);
    // Automatic still chooses by name and content, so a .bmp name gives the picture view even with
    // text bytes.
    EXPECT_EQ(resolveViewMode(ViewMode::Automatic, u"\\a.bmp", asBytes("ab"), false),
              ViewMode::Picture);
}

}  // namespace
}  // namespace zavro::viewer
