/*
 * Turns the text of a "skin.ini" into a Skin. Line ends are first normalised and the text goes to
 * the update list's parser. A SkinReader then wraps the parsed list together with the screen size,
 * so each number is clamped or checked as it is read. Skin::parse reads the "[General]" and
 * "[Background]" keys itself and calls readElement once per element kind, in the order of
 * kElementNames. readIntegers and skinImageName are the low-level checks that every rectangle,
 * point, colour and image name passes through.
 */
#include "Skin.h"

#include <algorithm>
#include <climits>
#include <string>

#include "installer/UpdateList.h"

namespace zavro::today {

namespace {

using installer::UpdateList;

struct ElementNames {
    WStringView section;
    WStringView image;
};

// Indexed by the numeric value of ElementKind in sectionOf, imageNameOf and Skin::parse, so the
// rows must stay in the enumerators' order, one per kind.
constexpr std::array<ElementNames, kElementKinds> kElementNames = {{
    {u"[BatteryMain]", u"BatteryMain"},
    {u"[BatteryBackup]", u"BatteryBackup"},
    {u"[ProgramMemory]", u"ProgramMemory"},
    {u"[StorageMain]", u"StorageMain"},
    {u"[StorageSD]", u"StorageSD"},
    {u"[StorageCF]", u"StorageCF"},
    {u"[StorageBuiltIn]", u"StorageBuiltIn"},
    {u"[Settings]", u"Settings"},
    {u"[Shortcut]", u"Shortcut"},
}};

constexpr WStringView kGeneral = u"[General]";
constexpr WStringView kBackground = u"[Background]";
// Font sizes beyond this are taken for mistakes: no status line of a handheld is taller.
constexpr int kMaxFontSize = 72;

// Reads a skin's values with its screen at hand, so that every number is checked once, here.
class SkinReader {
public:
    // Keeps a reference to the list, so the list must outlive the reader; in Skin::parse both are
    // locals of the same call.
    SkinReader(const UpdateList& list, ui::Size screen) : m_list(list), m_screen(screen) {}

    // A missing or unreadable key gives `fallback`; the list's integer reading decides what counts
    // as unreadable.
    int integer(WStringView section, WStringView key, int fallback) const {
        return m_list.integer(section, key, fallback);
    }
    // The fallback is clamped too, so a fallback outside low..high would itself be moved into
    // range.
    int clamped(WStringView section, WStringView key, int fallback, int low, int high) const {
        return std::clamp(integer(section, key, fallback), low, high);
    }
    // A length along the screen (margins, paddings).
    int length(WStringView section, WStringView key) const {
        // The bound is the screen's longer side. On a 240x320 screen, "500" becomes 320 and "-4"
        // becomes 0; a missing key gives 0.
        return clamped(section, key, 0, 0, std::max(m_screen.cx, m_screen.cy));
    }
    // An empty value counts as absent, so a blank "FontFace=" leaves the fallback face in place.
    std::optional<WString> string(WStringView section, WStringView key) const {
        const auto value = m_list.value(section, key);
        if (!value || value->empty())
            return std::nullopt;
        return WString(*value);
    }
    // A present but rejected name (empty, a path, a control character) gives nothing, the same as
    // a missing key.
    std::optional<WString> image(WStringView section, WStringView key) const {
        const auto value = m_list.value(section, key);
        return value ? skinImageName(*value) : std::nullopt;
    }
    // "%d,%d,%d", counted only when all three are there.
    std::optional<ui::Color> color(WStringView section, WStringView key) const {
        const auto value = m_list.value(section, key);
        int rgb[3] = {};
        // Fewer than three numbers gives nothing, so the caller keeps its default colour. Each
        // component is clamped separately: "300,-2,40" becomes 255,0,40.
        if (!value || readIntegers(*value, rgb) != 3)
            return std::nullopt;
        return ui::rgb(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255),
                       std::clamp(rgb[2], 0, 255));
    }
    // left,top,right,bottom inside the screen, right and bottom not before left and top.
    ui::Rect rect(WStringView section, WStringView key) const {
        // Numbers that were not read stay 0, so a missing key gives the empty rectangle 0,0,0,0.
        int values[4] = {};
        if (const auto value = m_list.value(section, key))
            readIntegers(*value, values);
        // Example on a 240x320 screen: "10,300,5,400" clamps to 10,300,5,320. The two lines after
        // it raise right to left, giving 10,300,10,320, a rectangle of zero width.
        ui::Rect rect{std::clamp(values[0], 0, m_screen.cx), std::clamp(values[1], 0, m_screen.cy),
                      std::clamp(values[2], 0, m_screen.cx), std::clamp(values[3], 0, m_screen.cy)};
        rect.right = std::max(rect.right, rect.left);
        rect.bottom = std::max(rect.bottom, rect.top);
        return rect;
    }
    // x,y on the screen; with `allowNone`, a negative coordinate means "none" and gives -1,-1.
    ui::Point point(WStringView section, WStringView key, ui::Point fallback,
                    bool allowNone) const {
        // Unlike rect, numbers that were not read keep the fallback: "7" alone with fallback -1,-1
        // gives 7,-1, which with allowNone then becomes -1,-1.
        int values[2] = {fallback.x, fallback.y};
        if (const auto value = m_list.value(section, key))
            readIntegers(*value, values);
        // Only with allowNone does a negative coordinate mean none; otherwise "-5,10" is clamped
        // to 0,10.
        if (allowNone && (values[0] < 0 || values[1] < 0))
            return {-1, -1};
        return {std::clamp(values[0], 0, m_screen.cx), std::clamp(values[1], 0, m_screen.cy)};
    }
    std::uint32_t alignment(WStringView section, WStringView horizontal,
                            WStringView vertical) const {
        // Each part is clamped to 0..2 before combining, so the result stays in 0..10. Horizontal
        // 1 and vertical 2 give 1 + 8 = 9.
        return static_cast<std::uint32_t>(clamped(section, horizontal, 0, 0, 2) +
                                          4 * clamped(section, vertical, 0, 0, 2));
    }
    // A font of the keys `prefix` + "FontFace", "FontSize", ...
    SkinFont font(WStringView section, const WString& prefix, const SkinFont& fallback) const {
        // Keys that are missing keep the fallback's values. The fallback's bools pass through
        // integer() as 0 or 1 and come back as any value other than 0.
        SkinFont font = fallback;
        if (auto face = string(section, prefix + u"FontFace"))
            font.face = std::move(*face);
        // A size above kMaxFontSize becomes 72 and a negative size becomes 0; ownFont treats 0 as
        // "no font of its own".
        font.size = clamped(section, prefix + u"FontSize", fallback.size, 0, kMaxFontSize);
        font.bold = integer(section, prefix + u"FontBold", fallback.bold) != 0;
        font.underline = integer(section, prefix + u"FontUnderline", fallback.underline) != 0;
        font.clearType = integer(section, prefix + u"FontCleartype", fallback.clearType) != 0;
        return font;
    }
    // An element's own font when its size is above 0.
    std::optional<SkinFont> ownFont(WStringView section, const WString& prefix) const {
        // The fallback size is 0, so an element without its own positive "FontSize" gets nothing
        // and uses the skin's default font. Any face it names is then dropped with the rest.
        const SkinFont font = this->font(section, prefix, SkinFont{.size = 0});
        return font.size > 0 ? std::optional(font) : std::nullopt;
    }

private:
    const UpdateList& m_list;
    ui::Size m_screen;
};

// Reads one element's section. Every value lies on the screen or in its range, so drawing code can
// size bitmaps and rectangles from it without further checks.
ElementSkin readElement(const SkinReader& reader, WStringView section) {
    ElementSkin element;
    element.statusRect = reader.rect(section, u"StatusRect");
    element.labelRect = reader.rect(section, u"LabelRect");
    // A strip of no frames would divide its width by zero.
    element.numStates = reader.clamped(section, u"NumStates", 1, 1, 1024);
    element.alpha = reader.image(section, u"Alpha");
    element.chargeAlpha = reader.image(section, u"ChargeAlpha");
    element.statusAlign = reader.alignment(section, u"StatusAlignHor", u"StatusAlignVert");
    element.labelAlign = reader.alignment(section, u"LabelAlignHor", u"LabelAlignVert");
    // The icon always gets a position: a missing key gives 0,0 and negative coordinates clamp to
    // 0.
    element.iconPos = reader.point(section, u"IconPos", {0, 0}, false);
    // A missing key gives the fallback -1,-1 and so "no indicator", the same as a negative value
    // written in the skin.
    element.indicatorPos = reader.point(section, u"IndicatorPos", {-1, -1}, true);
    element.fileIconPos = reader.point(section, u"FileIconPos", {-1, -1}, true);
    // Bounded like any length, by the screen's longer side; 0 leaves the icon at its own size.
    element.fileIconSize = reader.length(section, u"FileIconSize");
    element.statusFont = reader.ownFont(section, u"Status");
    element.labelFont = reader.ownFont(section, u"Label");
    element.statusColor = reader.color(section, u"StatusTextColor");
    element.labelColor = reader.color(section, u"LabelTextColor");
    return element;
}

}  // namespace

// No bounds check: a kind outside the nine enumerators would index past the table.
WStringView sectionOf(ElementKind kind) noexcept {
    return kElementNames[static_cast<std::size_t>(kind)].section;
}

WStringView imageNameOf(ElementKind kind) noexcept {
    return kElementNames[static_cast<std::size_t>(kind)].image;
}

// Accepts a bare file name only. "a..b" and "bar.png" pass; "..", "sub\\x", "c:x" and "x/y" are
// rejected, so a name cannot leave the skin's folder.
std::optional<WString> skinImageName(WStringView name) {
    if (name.empty() || name == u"." || name == u".." ||
        name.find_first_of(u"\\/:") != WStringView::npos)
        return std::nullopt;
    // Rejects any character below a space, which covers tabs, line breaks and NUL.
    for (char16_t c : name) {
        if (c < u' ')
            return std::nullopt;
    }
    return WString(name);
}

// Example: "12, -7,x" reads 12, skips the space, reads -7, then stops at "x" and returns 2. A
// value without a comma after it ends the reading even when `out` has room left.
std::size_t readIntegers(WStringView text, std::span<int> out) noexcept {
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < out.size()) {
        // Only spaces and tabs are skipped, and only before the sign; "1 ,2" stops after 1 because
        // a space is not a comma.
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
            ++at;
        bool negative = false;
        // One sign is allowed; "+5" reads as 5 and "--5" stops the reading before that value.
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            negative = text[at++] == u'-';
        // A sign or separator with no digit after it ends the reading; the values already stored
        // stay counted.
        if (at >= text.size() || text[at] < u'0' || text[at] > u'9')
            break;
        long long value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            // The magnitude is capped at INT_MAX + 1 during reading, so no amount of digits
            // overflows long long. A "-" before the cap gives exactly INT_MIN, and without one the
            // clamp below gives INT_MAX.
            value = std::min<long long>(value * 10 + (text[at] - u'0'), INT_MAX + 1LL);
            ++at;
        }
        value = negative ? -value : value;
        out[count++] = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        // Anything other than a comma after a number ends the reading, so trailing text after the
        // last wanted value is ignored.
        if (at >= text.size() || text[at] != u',')
            break;
        ++at;
    }
    return count;
}

Result<Skin> Skin::parse(std::string_view bytes, ui::Size screen) {
    // The reader ends lines at CR only; a skin written on this system ends them with LF alone,
    // which would run every key into its section's line and lose them all.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // "a\nb" becomes "a\r\nb", while an existing "\r\n" gets no second CR because the byte
        // before its LF is already CR.
        if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r'))
            text += '\r';
        text += bytes[at];
    }
    // The only step that can make parse fail. Everything after it falls back to defaults instead
    // of failing.
    const UpdateList list = ZTRY(UpdateList::parse(text));
    const SkinReader reader(list, screen);
    Skin skin;
    skin.itemPaddingHor = reader.length(kGeneral, u"ItemPaddingHor");
    skin.itemPaddingVert = reader.length(kGeneral, u"ItemPaddingVert");
    // The defaults of SkinFont (Tahoma 9, ClearType) are the fallback for each key of the prefix
    // not given in "[General]".
    skin.statusFont = reader.font(kGeneral, u"DefaultStatus", skin.statusFont);
    skin.labelFont = reader.font(kGeneral, u"DefaultLabel", skin.labelFont);
    skin.statusColor = reader.color(kGeneral, u"StatusTextColor");
    skin.labelColor = reader.color(kGeneral, u"LabelTextColor");
    skin.marginHor = reader.length(kBackground, u"MarginHor");
    skin.marginVert = reader.length(kBackground, u"MarginVert");
    skin.paddingHor = reader.length(kBackground, u"PaddingHor");
    skin.paddingVert = reader.length(kBackground, u"PaddingVert");
    skin.indicator = reader.image(kGeneral, u"Indicator");
    skin.indicatorAlpha = reader.image(kGeneral, u"IndicatorAlpha");
    // Like an element's NumStates, at least 1, since the indicator strip is divided into that many
    // frames.
    skin.indicatorStates = reader.clamped(kGeneral, u"IndicatorStates", 1, 1, 1024);
    // Read as written, without a range.
    skin.indicatorOrder = reader.integer(kGeneral, u"IndicatorOrder", 1);
    skin.indicatorVert = reader.integer(kGeneral, u"IndicatorVert", 0) != 0;
    // Elements are read in the kinds' numeric order, so skin.elements[kind] matches
    // Skin::element(kind).
    for (std::size_t kind = 0; kind < kElementKinds; ++kind)
        skin.elements[kind] = readElement(reader, kElementNames[kind].section);
    return skin;
}

}  // namespace zavro::today
