#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The font dialog "Шрифт" (resource 3890): a face from the list and a size ("Размер"), the
// character height in pixels.
namespace zavro::viewer {

namespace fontDialog {
inline constexpr std::uint32_t Template = 3890;
inline constexpr int Faces = 3891;
inline constexpr int Size = 3892;
}  // namespace fontDialog

struct FontChoice {
    WString face;
    // As the setting holds it: negative for the character height.
    std::int32_t height = 0;

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The choice the user confirmed, starting from the current one; nothing when cancelled or when
// the size is no positive number.
[[nodiscard]] std::optional<FontChoice> askFont(ui::WindowHandle owner, const FontChoice& current);

}  // namespace zavro::viewer
