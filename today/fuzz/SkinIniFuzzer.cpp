// Feeds arbitrary bytes to the skin reader and checks what it promises of every skin.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Skin.h"

using namespace zavro;
using namespace zavro::today;

namespace {

// True when the rectangle is not inverted and lies within 0..cx by 0..cy; an empty rectangle on
// the edge, {480, 640, 480, 640}, still passes.
bool onScreen(const ui::Rect& rect, ui::Size screen) {
    return rect.left >= 0 && rect.top >= 0 && rect.right >= rect.left && rect.bottom >= rect.top &&
           rect.right <= screen.cx && rect.bottom <= screen.cy;
}

// An absent name passes; a present one must be non-empty, hold no backslash, slash or colon, and
// not be "..".
bool safeName(const std::optional<WString>& name) {
    return !name ||
           (!name->empty() && name->find_first_of(u"\\/:") == WString::npos && *name != u"..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr ui::Size kScreen{480, 640};
    auto skin = Skin::parse(std::string_view(reinterpret_cast<const char*>(data), size), kScreen);
    if (!skin)
        return 0;
    // Rejected input is fine; an accepted skin breaking any check ends the run with a trap, which
    // the fuzzer reports as a crash.
    if (skin->indicatorStates < 1 || !safeName(skin->indicator) ||
        !safeName(skin->indicatorAlpha) || skin->marginHor < 0 || skin->itemPaddingVert < 0)
        __builtin_trap();
    // Every element must hold at least one state and keep its rectangles and icon column on the
    // 480x640 screen.
    for (const ElementSkin& element : skin->elements) {
        if (element.numStates < 1 || !onScreen(element.statusRect, kScreen) ||
            !onScreen(element.labelRect, kScreen) || element.iconPos.x < 0 ||
            element.iconPos.x > kScreen.cx || element.indicatorPos.y > kScreen.cy ||
            !safeName(element.alpha) || !safeName(element.chargeAlpha))
            __builtin_trap();
    }
    return 0;
}
