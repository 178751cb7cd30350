#pragma once

#include <algorithm>
#include <cstdint>

// The window system's basic types: handles, message parameters, geometry and colours.
namespace zavro::ui {

// A window's handle: a number that names a window as long as it exists (never reused within a
// process). Handles of another program's windows carry that program's process id in the upper
// half, so they can be posted to.
enum class WindowHandle : std::uintptr_t {};
inline constexpr WindowHandle kNoWindow{};
// The broadcast target of posts and sends to every top-level window.
inline constexpr WindowHandle kBroadcast{0xFFFF};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Window and dialog procedures; a dialog procedure answers whether it handled the message.
using WindowProc = LResult (*)(WindowHandle, std::uint32_t, WParam, LParam);
using DialogProc = LResult (*)(WindowHandle, std::uint32_t, WParam, LParam);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] constexpr int width() const noexcept { return right - left; }
    [[nodiscard]] constexpr int height() const noexcept { return bottom - top; }
    [[nodiscard]] constexpr bool empty() const noexcept { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr bool contains(Point p) const noexcept {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    [[nodiscard]] constexpr Rect offset(int dx, int dy) const noexcept {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr Rect inflate(int dx, int dy) const noexcept {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr Rect intersect(const Rect& o) const noexcept {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.empty() ? Rect{} : r;
    }
    [[nodiscard]] static constexpr Rect fromSize(int x, int y, int cx, int cy) noexcept {
        return {x, y, x + cx, y + cy};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Colours are 0x00BBGGRR, as the platform stores them.
using Color = std::uint32_t;
[[nodiscard]] constexpr Color rgb(int r, int g, int b) noexcept {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
[[nodiscard]] constexpr int redOf(Color c) noexcept {
    return c & 0xFF;
}
[[nodiscard]] constexpr int greenOf(Color c) noexcept {
    return (c >> 8) & 0xFF;
}
[[nodiscard]] constexpr int blueOf(Color c) noexcept {
    return (c >> 16) & 0xFF;
}

// Packing of two 16-bit halves into message parameters.
[[nodiscard]] constexpr std::uint16_t loWord(std::uintptr_t v) noexcept {
    return v & 0xFFFF;
}
[[nodiscard]] constexpr std::uint16_t hiWord(std::uintptr_t v) noexcept {
    return (v >> 16) & 0xFFFF;
}
[[nodiscard]] constexpr WParam makeWParam(unsigned lo, unsigned hi) noexcept {
    return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16);
}
[[nodiscard]] constexpr LParam makeLParam(int lo, int hi) noexcept {
    return static_cast<LParam>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// A point packed as signed 16-bit coordinates (pen messages).
[[nodiscard]] constexpr Point pointFromLParam(LParam v) noexcept {
    return {static_cast<std::int16_t>(v & 0xFFFF), static_cast<std::int16_t>((v >> 16) & 0xFFFF)};
}
[[nodiscard]] constexpr LParam lParamFromPoint(Point p) noexcept {
    return makeLParam(p.x, p.y);
}

template <class T>
[[nodiscard]] inline LParam toLParam(T* pointer) noexcept {
    return reinterpret_cast<LParam>(pointer);
}
template <class T>
[[nodiscard]] inline T* fromLParam(LParam value) noexcept {
    return reinterpret_cast<T*>(value);
}
[[nodiscard]] inline WParam toWParam(WindowHandle w) noexcept {
    return static_cast<WParam>(w);
}
[[nodiscard]] inline WindowHandle windowFromParam(std::uintptr_t v) noexcept {
    return static_cast<WindowHandle>(v);
}

}  // namespace zavro::ui
