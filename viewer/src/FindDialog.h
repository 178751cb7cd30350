#pragma once

#include <optional>

#include "TextSearch.h"
#include "platform/ui/Types.h"

// The find dialog "Поиск" (resource 3880): the text, whole phrase only, match case.
namespace zavro::viewer {

namespace findDialog {
inline constexpr std::uint32_t Template = 3880;
inline constexpr int Text = 3881;
inline constexpr int WholePhrase = 3882;
inline constexpr int MatchCase = 3883;
}  // namespace findDialog

// The request the user confirmed (filled in with the last one), or nothing when cancelled or
// left empty.
[[nodiscard]] std::optional<SearchRequest> askSearchRequest(
    ui::WindowHandle owner, const std::optional<SearchRequest>& last);

}  // namespace zavro::viewer
