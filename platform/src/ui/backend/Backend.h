#pragma once

#include <string>

#include <cairo.h>
#include <cstdint>
#include <memory>

#include "platform/base/Result.h"
#include "platform/ui/Types.h"

// What a backend gives the window system: a place to show the screen and a source of input.
namespace zavro::ui::detail {

struct InputEvent {
    // Elapse moves the window system's clock on by `key` milliseconds (the test driver's holds).
    // Wheel turns by `key` notches (positive away from the user) at `point`.
    enum class Kind {
        PenDown,
        PenMove,
        PenUp,
        KeyDown,
        KeyUp,
        Char,
        Rotate,
        Resize,
        Quit,
        Elapse,
        Wheel,
        ContextClick
    };
    Kind kind = Kind::PenMove;
    Point point;            // screen coordinates of pen events; the new size for Resize
    std::uint32_t key = 0;  // virtual-key code
    char16_t character = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen; dirty is the part that changed.
    virtual void present(cairo_surface_t* screen, const Rect& dirty) = 0;
    // Moves the backend's pending events into the window system's input.
    virtual void pump() = 0;
    // Whether pump must be called while waiting (events arrive only when asked for).
    [[nodiscard]] virtual bool needsPolling() const noexcept = 0;
    // The screen changed size (rotation).
    virtual void resize(Size size) = 0;
    // The title the desktop shows for the screen: that of the active program window.
    virtual void setTitle(const std::string& /*utf8*/) {}
    // Brings the screen in front of the desktop's other windows.
    virtual void raise() {}
    // Sounds the warning for refused input, where the backend can make a sound.
    virtual void beep() {}
};

std::unique_ptr<Backend> makeHeadlessBackend();
Result<std::unique_ptr<Backend>> makeSdlBackend(Size size);

}  // namespace zavro::ui::detail
