#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/WString.h"

// Reads a rich-text (RTF) document into runs of text that share one character format: what a
// read-only view needs to show it. Tables, pictures, fields' instructions and every other group
// a reader may skip are left out; the text of fields (their results) stays.
namespace zavro::text::rtf {

// A character format. Colours are 0x00BBGGRR; kAutoColor leaves the view's own text colour.
inline constexpr std::uint32_t kAutoColor = 0xFF000000;

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;  // the font size in half points (\fs)
    std::uint32_t color = kAutoColor;
    WString face;  // from the font table; empty: the view's own face

    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// Text in one format. Paragraph and line breaks are '\n', tabs '\t'.
struct Run {
    WString text;
    CharFormat format;

    friend bool operator==(const Run&, const Run&) = default;
};

struct Document {
    std::vector<Run> runs;
    // The code page of the document's 8-bit text (\ansicpg).
    int codePage = 1251;
};

// Reads a document. Never fails: broken or cut-off documents give what could be read.
[[nodiscard]] Document read(std::span<const std::byte> bytes);
[[nodiscard]] Document read(std::string_view bytes);

}  // namespace zavro::text::rtf
