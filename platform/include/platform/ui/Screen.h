#pragma once

#include <filesystem>

#include "platform/base/Result.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Types.h"

// The device screen: its size, its orientation and what it shows. The screen is drawn into
// memory and shown by the backend: a desktop window (SDL2) or nothing at all (headless).
namespace zavro::ui {

enum class Orientation { Portrait, Landscape };
enum class BackendKind { Headless, Sdl };

struct DisplayOptions {
    BackendKind backend = BackendKind::Headless;
    Size size{480, 640};  // wider than high starts in landscape
};

// Starts the display (once per process, before the first window; without it the first window
// starts a headless one of the default size). Fails when the backend cannot start.
Result<void> startDisplay(const DisplayOptions& options);
// Leaves the screen to a new display of the given options (tests use this between cases):
// every window must be gone.
void resetDisplay(const DisplayOptions& options);

// Whether someone can see the screen (SDL) or it is drawn into memory only (headless).
[[nodiscard]] BackendKind displayBackend() noexcept;

[[nodiscard]] Size screenSize() noexcept;
[[nodiscard]] Orientation orientation() noexcept;
// Turns the screen: top-level windows that covered the old work area are resized to the new one
// (with msg::Size), and every top-level window gets msg::SettingChange.
void setOrientation(Orientation orientation) noexcept;
// Gives the screen a new size, as when the desktop window that shows it is resized: the
// orientation follows the longer side, top-level windows that covered the old screen or work
// area are resized to the new ones, and every top-level window gets msg::SettingChange. The
// resolution stays what it was at the start, so a larger window shows more, not larger.
void setScreenSize(Size size) noexcept;
// The screen without the menu bar strip along the bottom.
[[nodiscard]] Rect workArea() noexcept;

// A copy of what the screen shows now (after painting what is pending).
[[nodiscard]] Bitmap captureScreen();
Result<void> saveScreenshot(const std::filesystem::path& path);

// The screen's logical resolution: 96 dots per inch per 240 pixels of the short side of the
// screen the display started with.
[[nodiscard]] int screenDpi() noexcept;
// Sizes of the system's parts at this resolution.
[[nodiscard]] int scaled(int pixelsAt96Dpi) noexcept;

}  // namespace zavro::ui
