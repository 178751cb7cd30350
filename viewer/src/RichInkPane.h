#pragma once

#include <span>

#include "support/ControlLibrary.h"
#include "platform/ui/Font.h"
#include "platform/ui/Types.h"

// The viewer's rich-text and ink-note views: the platform's rich-ink control over the window's
// client area, read-only, given the whole file.
namespace zavro::viewer {

struct RichInkContent {
    std::span<const std::byte> bytes;
    bool inkNote = false;
    WStringView title;  // an ink note's title, shown when it carries no text
    bool wrap = false;
};

class RichInkPane {
public:
    // Shows the file in the control, making it first; false when the control's library or its
    // entry cannot be had (the viewer then shows text).
    bool show(ui::WindowHandle parent, const ui::Rect& area, const RichInkContent& content,
              const ui::Font& font);
    // Empties the control, when there is one.
    void clear() noexcept;
    void hide() noexcept;
    void place(const ui::Rect& area) noexcept;
    void setFont(const ui::Font& font) noexcept;
    [[nodiscard]] ui::WindowHandle control() const noexcept { return m_control; }

private:
    support::ControlLibrary m_library{u"richink.dll", "InitRichInkDLL"};
    ui::WindowHandle m_control = ui::kNoWindow;
};

}  // namespace zavro::viewer
