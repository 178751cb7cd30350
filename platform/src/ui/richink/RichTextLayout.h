#pragma once

#include <vector>

#include "platform/text/Rtf.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"

// Lays runs of formatted text out in lines for a width, and draws the lines in view.
namespace zavro::ui::richink {

class RichTextLayout {
public:
    // Breaks the document into lines. With wrap, words go to the next line when they pass the
    // width, and a word wider than the width is broken between characters; without, lines break
    // only where the document breaks them.
    void layOut(const text::rtf::Document& document, const FontSpec& base, int width, bool wrap);

    // Draws the lines that meet the clip, the layout's origin being at origin.
    void paint(DeviceContext& dc, Point origin, const Rect& clip) const;

    [[nodiscard]] int height() const noexcept { return m_height; }
    [[nodiscard]] int width() const noexcept { return m_width; }
    [[nodiscard]] int lineCount() const noexcept { return static_cast<int>(m_lines.size()); }

private:
    struct Piece {
        WString text;
        std::size_t font = 0;
        Color color = 0;
        int x = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int top = 0;
        int height = 0;
        int ascent = 0;
    };

    std::size_t fontFor(const text::rtf::CharFormat& format, const FontSpec& base);
    void newLine();
    void place(WString text, std::size_t font, Color color, int width);
    // Lays out text between line breaks.
    void layOutSegment(DeviceContext& dc, WStringView segment, std::size_t font, Color color,
                       int limit, bool wrap);

    std::vector<Font> m_fonts;
    std::vector<Line> m_lines;
    int m_x = 0;
    int m_height = 0;
    int m_width = 0;
};

}  // namespace zavro::ui::richink
