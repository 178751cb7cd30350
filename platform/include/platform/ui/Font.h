#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

using PangoFontDescription = struct _PangoFontDescription;

// Fonts by face, height, weight and quality. The platform's faces resolve through fontconfig to
// installed fonts ("Tahoma" to a humanist sans, "Courier New" to a metric-compatible mono).
namespace zavro::ui {

// The number that msg::SetFont carries: names a live font (see Font::fromHandle).
enum class FontHandle : std::uintptr_t {};
inline constexpr FontHandle kNoFont{};

namespace fw {
inline constexpr int Normal = 400;
inline constexpr int Bold = 700;
}  // namespace fw

enum class FontQuality : std::uint8_t { Default, Antialiased, ClearType };

struct FontSpec {
    WString face = u"Tahoma";
    // Negative: the character height in pixels; positive: the cell height (ascent + descent).
    int height = -13;
    int weight = fw::Normal;
    bool italic = false;
    bool underline = false;
    FontQuality quality = FontQuality::ClearType;
};

struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
};

class Font {
public:
    // The system font.
    Font();
    explicit Font(const FontSpec& spec);

    [[nodiscard]] static Font system();
    // The font a handle names, or the system font when it names none (it was freed).
    [[nodiscard]] static Font fromHandle(FontHandle handle);

    [[nodiscard]] FontHandle handle() const noexcept;
    [[nodiscard]] const FontSpec& spec() const noexcept;
    [[nodiscard]] const FontMetrics& metrics() const noexcept;
    [[nodiscard]] PangoFontDescription* description() const noexcept;

    friend bool operator==(const Font& a, const Font& b) noexcept { return a.m_data == b.m_data; }

    struct Data;

private:
    explicit Font(std::shared_ptr<Data> data) : m_data(std::move(data)) {}
    std::shared_ptr<Data> m_data;
};

// The faces a program may offer: the platform's own ("Tahoma", "Courier New", ...) and the
// families installed on the host, sorted without regard to case, each once.
[[nodiscard]] std::vector<WString> fontFaces();

// Points at the screen's logical resolution in pixels (dialog fonts are given in points).
[[nodiscard]] int pointsToPixels(int points) noexcept;

}  // namespace zavro::ui
