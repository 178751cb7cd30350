#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Types.h"

// Window classes: a name, a procedure, extra slots and a background, registered once per process.
namespace zavro::ui {

namespace cs {
inline constexpr std::uint32_t VRedraw = 0x0001;
inline constexpr std::uint32_t HRedraw = 0x0002;
inline constexpr std::uint32_t DoubleClicks = 0x0008;
inline constexpr std::uint32_t ParentDC = 0x0080;
}  // namespace cs

struct WindowClass {
    WString name;
    WindowProc proc = nullptr;
    std::uint32_t style = 0;
    int windowExtra = 0;  // extra slots, one intptr_t per index
    std::optional<Brush> background;
};

// False when a class of that name exists (names compare without regard to case).
bool registerClass(const WindowClass& windowClass) noexcept;
bool unregisterClass(WStringView name) noexcept;
[[nodiscard]] bool isClassRegistered(WStringView name) noexcept;

}  // namespace zavro::ui
