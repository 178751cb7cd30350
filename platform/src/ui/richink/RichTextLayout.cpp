#include "RichTextLayout.h"

#include <algorithm>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::richink {

namespace {

// Tab stops every half inch.
constexpr int kTabStopAt96Dpi = 48;

Color colorOf(std::uint32_t color) noexcept {
    return color == text::rtf::kAutoColor ? rgb(0, 0, 0) : color;
}

// The character height of a size in half points, as a font record holds it (negative).
int heightOf(int halfPoints) noexcept {
    return -std::max(1, (pointsToPixels(halfPoints) + 1) / 2);
}

}  // namespace

std::size_t RichTextLayout::fontFor(const text::rtf::CharFormat& format, const FontSpec& base) {
    FontSpec spec = base;
    if (!format.face.empty())
        spec.face = format.face;
    spec.height = heightOf(format.halfPoints);
    spec.weight = format.bold ? fw::Bold : fw::Normal;
    spec.italic = format.italic;
    spec.underline = format.underline;
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const FontSpec& known = m_fonts[i].spec();
        if (known.face == spec.face && known.height == spec.height && known.weight == spec.weight &&
            known.italic == spec.italic && known.underline == spec.underline)
            return i;
    }
    m_fonts.emplace_back(spec);
    return m_fonts.size() - 1;
}

void RichTextLayout::newLine() {
    Line& last = m_lines.back();
    m_height = last.top + last.height;
    m_lines.push_back({{}, m_height, 0, 0});
    m_x = 0;
}

void RichTextLayout::place(WString text, std::size_t font, Color color, int width) {
    Line& line = m_lines.back();
    const FontMetrics& metrics = m_fonts[font].metrics();
    line.height = std::max(line.height, metrics.height);
    line.ascent = std::max(line.ascent, metrics.ascent);
    if (!text.empty())
        line.pieces.push_back({std::move(text), font, color, m_x});
    m_x += width;
    m_width = std::max(m_width, m_x);
}

void RichTextLayout::placeWord(DeviceContext& dc, WStringView word, std::size_t font, Color color,
                               int limit, bool wrap) {
    WStringView ink = word.substr(0, word.find_last_not_of(u' ') + 1);
    if (wrap && m_x > 0 && m_x + dc.textExtent(ink).cx > limit)
        newLine();
    // A word wider than a whole line is cut where it reaches the edge.
    while (wrap && !ink.empty() && dc.textExtent(ink).cx > limit) {
        const std::vector<int> ends = dc.characterEnds(ink);
        std::size_t fits = 0;
        while (fits < ends.size() && ends[fits] <= limit)
            ++fits;
        fits = std::max<std::size_t>(fits, 1);
        place(WString(ink.substr(0, fits)), font, color, ends[fits - 1]);
        newLine();
        ink.remove_prefix(fits);
        word.remove_prefix(fits);
    }
    place(WString(word), font, color, dc.textExtent(word).cx);
}

void RichTextLayout::layOut(const text::rtf::Document& document, const FontSpec& base, int width,
                            bool wrap) {
    m_lines.assign(1, Line{});
    m_x = 0;
    m_width = 0;
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    const int tabStop = scaled(kTabStopAt96Dpi);
    const int limit = std::max(1, width);
    std::size_t font = fontFor({}, base);
    for (const text::rtf::Run& run : document.runs) {
        font = fontFor(run.format, base);
        dc.selectFont(m_fonts[font]);
        const Color color = colorOf(run.format.color);
        const WStringView text = run.text;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == u'\n') {
                place({}, font, color, 0);
                newLine();
                ++i;
            } else if (text[i] == u'\t') {
                place({}, font, color, (m_x / tabStop + 1) * tabStop - m_x);
                ++i;
            } else {
                // A word and the blanks after it.
                std::size_t end = std::min(text.find_first_of(u" \t\n", i), text.size());
                end = std::min(text.find_first_not_of(u' ', end), text.size());
                placeWord(dc, text.substr(i, end - i), font, color, limit, wrap);
                i = end;
            }
        }
    }
    // The last line has the height of the font in use even when empty.
    place({}, font, 0, 0);
    m_height = m_lines.back().top + m_lines.back().height;
}

void RichTextLayout::paint(DeviceContext& dc, Point origin, const Rect& clip) const {
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return origin.y + line.top + line.height <= clip.top;
    });
    for (auto line = first; line != m_lines.end() && origin.y + line->top < clip.bottom; ++line) {
        for (const Piece& piece : line->pieces) {
            const Font& font = m_fonts[piece.font];
            dc.selectFont(font);
            dc.setTextColor(piece.color);
            dc.textOut(
                {origin.x + piece.x, origin.y + line->top + line->ascent - font.metrics().ascent},
                piece.text);
        }
    }
}

}  // namespace zavro::ui::richink
