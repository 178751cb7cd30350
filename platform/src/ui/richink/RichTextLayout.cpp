/*
 * Breaks a document's formatted runs into lines of placed pieces of text and draws the lines that
 * fall in view. layOut resets the lines, measures text through a one-pixel scratch bitmap, and
 * splits each run at newlines into segments; layOutSegment breaks a segment into words, place
 * appends a piece and grows the current line's height and ascent, and newLine starts a line just
 * below the last one. Fonts are cached in m_fonts and only ever appended, so a piece can hold a
 * font's index and paint can find it again. paint binary-searches the first visible line and draws
 * each piece on its line's shared baseline.
 */
#include "RichTextLayout.h"

#include <algorithm>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::richink {

namespace {

// Tab stops every half inch.
constexpr int kTabStopAt96Dpi = 48;

Color colorOf(std::uint32_t color) noexcept {
    // The document's automatic colour is drawn black; any other value is used as the colour as it
    // stands.
    return color == text::rtf::kAutoColor ? rgb(0, 0, 0) : color;
}

// The character height of a size in half points, as a font record holds it (negative).
int heightOf(int halfPoints) noexcept {
    // Example: if pointsToPixels(24) gives 32, then (32 + 1) / 2 = 16 and the height is -16; a
    // size of zero still gives -1.
    return -std::max(1, (pointsToPixels(halfPoints) + 1) / 2);
}

}  // namespace

// Builds the spec for a run from the base font and returns the index of a cached font with equal
// face, height, weight, italic and underline, appending a new font when none matches. Indexes stay
// valid because the cache only grows.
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
    // m_lines must not be empty; layOut starts it with one line. The new line's top is the old
    // line's bottom, and that bottom is the height so far.
    Line& last = m_lines.back();
    m_height = last.top + last.height;
    m_lines.push_back({{}, m_height, 0, 0});
    m_x = 0;
}

void RichTextLayout::place(WString text, std::size_t font, Color color, int width) {
    Line& line = m_lines.back();
    const FontMetrics& metrics = m_fonts[font].metrics();
    // Empty text still raises the line to the font's height and ascent, so blank lines and
    // tab-only lines take the height of their font.
    line.height = std::max(line.height, metrics.height);
    line.ascent = std::max(line.ascent, metrics.ascent);
    if (!text.empty())
        line.pieces.push_back({std::move(text), font, color, m_x});
    // An empty piece still moves the pen; this is how tabs become space. m_width keeps the widest
    // pen position of any line.
    m_x += width;
    m_width = std::max(m_width, m_x);
}

void RichTextLayout::layOutSegment(DeviceContext& dc, WStringView segment, std::size_t font,
                                   Color color, int limit, bool wrap) {
    if (segment.empty())
        return;
    // One measurement for the whole segment: words are measured by their characters' ends.
    const std::vector<int> ends = dc.characterEnds(segment);
    const auto width = [&](std::size_t from, std::size_t to) {
        // Each end is the right edge of a character from the segment's start. Example: with ends
        // {5, 11, 14}, width(1, 3) = 14 - 5 = 9, and width(2, 2) = 0.
        return from >= to ? 0 : ends[to - 1] - (from > 0 ? ends[from - 1] : 0);
    };
    const int tabStop = scaled(kTabStopAt96Dpi);
    std::size_t i = 0;
    while (i < segment.size()) {
        if (segment[i] == u'\t') {
            // Moves to the next stop, always at least one pixel on. Example with stops 48 apart: x
            // 50 becomes 96, a gap of 46; x 48 also becomes 96.
            place({}, font, color, (m_x / tabStop + 1) * tabStop - m_x);
            ++i;
            continue;
        }
        // A word and the blanks after it; the blanks may pass the edge.
        std::size_t from = i;
        // ink is where the word ends, at the first space or tab; end reaches past the spaces after
        // it, but a tab is left for the tab branch.
        const std::size_t ink = std::min(segment.find_first_of(u" \t", i), segment.size());
        const std::size_t end = std::min(segment.find_first_not_of(u' ', ink), segment.size());
        // Only the word, not its blanks, is tested against the limit, and a line with nothing on
        // it never breaks, which keeps empty lines from piling up.
        if (wrap && m_x > 0 && m_x + width(from, ink) > limit)
            newLine();
        // A word wider than a whole line is cut where it reaches the edge.
        while (wrap && ink > from && width(from, ink) > limit) {
            // At least one character goes on each line, even when that one is wider than the
            // limit, so the loop always moves on.
            std::size_t fits = from + 1;
            while (fits < ink && width(from, fits + 1) <= limit)
                ++fits;
            place(WString(segment.substr(from, fits - from)), font, color, width(from, fits));
            newLine();
            from = fits;
        }
        place(WString(segment.substr(from, end - from)), font, color, width(from, end));
        i = end;
    }
}

void RichTextLayout::layOut(const text::rtf::Document& document, const FontSpec& base, int width,
                            bool wrap) {
    // Lines and widths are rebuilt each time, but the font cache is kept between layouts.
    m_lines.assign(1, Line{});
    m_x = 0;
    m_width = 0;
    // The scratch bitmap gives a device context only for measuring; nothing is drawn to it.
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    // A width of zero or less still gets a limit of 1 pixel.
    const int limit = std::max(1, width);
    // The base font is chosen up front, so a document with no runs still gives its last line that
    // font's height.
    std::size_t font = fontFor({}, base);
    for (const text::rtf::Run& run : document.runs) {
        font = fontFor(run.format, base);
        dc.selectFont(m_fonts[font]);
        const Color color = colorOf(run.format.color);
        const WStringView text = run.text;
        for (std::size_t start = 0;;) {
            const std::size_t end = std::min(text.find(u'\n', start), text.size());
            layOutSegment(dc, text.substr(start, end - start), font, color, limit, wrap);
            if (end == text.size())
                break;
            // The empty piece gives the line the run's font height before it is closed, so a line
            // holding only a newline is not zero pixels high.
            place({}, font, color, 0);
            newLine();
            start = end + 1;
        }
    }
    // The last line has the height of the font in use even when empty.
    place({}, font, 0, 0);
    // height() is the bottom of the last line.
    m_height = m_lines.back().top + m_lines.back().height;
}

void RichTextLayout::paint(DeviceContext& dc, Point origin, const Rect& clip) const {
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // Lines are stored in order with rising tops, so the test is false for every line from the
    // first visible one on, as partition_point needs.
    const auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return origin.y + line.top + line.height <= clip.top;
    });
    // Stops at the first line that starts at or below the clip's bottom.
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
