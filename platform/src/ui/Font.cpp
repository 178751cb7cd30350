/*
 * Builds fonts as Pango descriptions from a FontSpec, mapping the platform's face names to
 * families found on a Linux desktop and measuring metrics once, at creation. A font's handle is
 * the address of its shared Data. A registry keyed by that address holds weak pointers, so
 * fromHandle can find a font that is still alive without keeping it alive, and each Data's deleter
 * removes its own entry. The file also converts points to pixels and lists the faces that can be
 * chosen.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <pango/pangocairo.h>
#include <unordered_map>

#include "Metrics.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::ui {

// Owns the Pango description, which its destructor frees. spec and metrics are fixed after
// makeData.
struct Font::Data {
    FontSpec spec;
    PangoFontDescription* description = nullptr;
    FontMetrics metrics;

    ~Data() {
        if (description)
            pango_font_description_free(description);
    }
};

namespace {

// The platform's faces are not installed on a Linux desktop; these stand in for them with the
// same widths (Liberation) or the same narrow humanist look (DejaVu Sans Condensed for Tahoma;
// fontconfig falls back to DejaVu Sans where the condensed faces are not installed).
constexpr std::array<std::pair<std::u16string_view, const char*>, 6> kSubstitutes{{
    {u"Tahoma", "DejaVu Sans Condensed"},
    {u"MS Sans Serif", "DejaVu Sans"},
    {u"System", "DejaVu Sans"},
    {u"Courier New", "Liberation Mono"},
    {u"Arial", "Liberation Sans"},
    {u"Times New Roman", "Liberation Serif"},
}};

// Matches the substitute table without regard to case. An empty face becomes DejaVu Sans, and any
// other face is passed on as UTF-8.
std::string familyFor(WStringView face) {
    for (const auto& [name, family] : kSubstitutes) {
        if (text::compareNoCase(name, face) == 0)
            return family;
    }
    return face.empty() ? std::string("DejaVu Sans") : text::toUtf8(face);
}

// A single context is made on first use and shared by every measurement.
PangoContext* measuringContext() {
    static PangoContext* context =
        pango_font_map_create_context(pango_cairo_font_map_get_default());
    return context;
}

// Ascent and descent are rounded up to whole pixels and the height is their sum, so the cell never
// falls short of the glyphs.
FontMetrics measure(PangoFontDescription* description) {
    PangoFontMetrics* m = pango_context_get_metrics(measuringContext(), description, nullptr);
    FontMetrics metrics;
    metrics.ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
    metrics.descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
    metrics.height = metrics.ascent + metrics.descent;
    metrics.averageCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m));
    pango_font_metrics_unref(m);
    return metrics;
}

// The mutex guards the registry, which makeData, the deleters and fromHandle all touch.
std::mutex g_registryMutex;
std::unordered_map<std::uintptr_t, std::weak_ptr<Font::Data>>& registry() {
    static std::unordered_map<std::uintptr_t, std::weak_ptr<Font::Data>> fonts;
    return fonts;
}

std::shared_ptr<Font::Data> makeData(const FontSpec& spec) {
    // The deleter forgets the handle with the font, so a stale handle never names a newer one.
    auto data = std::shared_ptr<Font::Data>(new Font::Data{spec, nullptr, {}}, [](Font::Data* d) {
        {
            const std::lock_guard lock(g_registryMutex);
            registry().erase(reinterpret_cast<std::uintptr_t>(d));
        }
        std::default_delete<Font::Data>()(d);
    });
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, familyFor(spec.face).c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(spec.weight));
    pango_font_description_set_style(description,
                                     spec.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A height of zero means 13 pixels. A negative height is the character size itself: -11 gives
    // 11 pixels. The result is never below 1.
    const int pixels = std::max(1, std::abs(spec.height == 0 ? 13 : spec.height));
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    if (spec.height > 0) {
        // A positive height is the whole cell; scale the character size down to fit it.
        const FontMetrics cell = measure(description);
        if (cell.height > 0) {
            // A height of 16 measuring a 19-pixel cell becomes 16*16/19, about 13.5 pixels, so
            // that the cell comes to about 16.
            const double size = static_cast<double>(pixels) * pixels / cell.height;
            pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
        }
    }
    data->description = description;
    data->metrics = measure(description);
    // The font is registered only once it is fully built, so fromHandle never returns one without
    // metrics.
    const std::lock_guard lock(g_registryMutex);
    registry()[reinterpret_cast<std::uintptr_t>(data.get())] = data;
    return data;
}

}  // namespace

Font::Font() : Font(system()) {}

Font::Font(const FontSpec& spec) : m_data(makeData(spec)) {}

// Built once on first call and held for the life of the program, so its handle always stays valid.
// The negated pixel count makes it a character size.
Font Font::system() {
    static const Font font(
        std::shared_ptr<Data>(makeData({u"Tahoma", -detail::systemFontPixels(), fw::Normal, false,
                                        false, FontQuality::ClearType})));
    return font;
}

// A handle that is unknown or whose font is gone gives the system font, never an empty Font. The
// lock is released before system() because that may call makeData, which takes the same mutex.
Font Font::fromHandle(FontHandle handle) {
    {
        const std::lock_guard lock(g_registryMutex);
        const auto it = registry().find(static_cast<std::uintptr_t>(handle));
        if (it != registry().end()) {
            if (auto data = it->second.lock())
                return Font(std::move(data));
        }
    }
    return system();
}

// Copies of a Font share one Data and so share one handle.
FontHandle Font::handle() const noexcept {
    return static_cast<FontHandle>(reinterpret_cast<std::uintptr_t>(m_data.get()));
}

const FontSpec& Font::spec() const noexcept {
    return m_data->spec;
}

const FontMetrics& Font::metrics() const noexcept {
    return m_data->metrics;
}

PangoFontDescription* Font::description() const noexcept {
    return m_data->description;
}

// A point is 1/72 inch: 9 points at 96 dpi gives 12 pixels.
int pointsToPixels(int points) noexcept {
    return static_cast<int>(std::lround(points * screenDpi() / 72.0));
}

// Lists the substitute names together with every installed family, sorted without regard to case.
// Names that differ only in case are kept once. Pango's array is freed with g_free through the
// unique_ptr.
std::vector<WString> fontFaces() {
    std::vector<WString> faces;
    for (const auto& substitute : kSubstitutes)
        faces.emplace_back(substitute.first);
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    const std::unique_ptr<PangoFontFamily*, decltype(&g_free)> owned(families, &g_free);
    for (int i = 0; i < count; ++i)
        faces.push_back(text::fromUtf8(pango_font_family_get_name(families[i])));
    // The iterator forms: clang 14's ranges do not take libstdc++ 12's, and the fuzz build uses it.
    std::sort(faces.begin(), faces.end(),
              [](const WString& a, const WString& b) { return text::compareNoCase(a, b) < 0; });
    // std::unique drops only neighbours, so it depends on the sort above.
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const WString& a, const WString& b) {
                                return text::compareNoCase(a, b) == 0;
                            }),
                faces.end());
    return faces;
}

}  // namespace zavro::ui
