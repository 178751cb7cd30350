#pragma once

#include "ViewMode.h"
#include "platform/ui/Types.h"

// The viewer's menu bar (resource 3800) and the marks of its items.
namespace zavro::viewer {

// Makes the menu bar for the window; kNoWindow when the resources hold no menu.
ui::WindowHandle createViewerMenuBar(ui::WindowHandle owner) noexcept;

// Marks the view mode and the wrap item and greys what does not apply to the view shown.
void updateViewerMenu(ui::WindowHandle menuBar, ViewMode requested, ViewMode shown,
                      bool wrap) noexcept;

}  // namespace zavro::viewer
