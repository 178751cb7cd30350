#pragma once

#include <span>

#include "support/ControlLibrary.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Types.h"

// The viewer's HTML view: the platform's HTML control over the window's client area, given the
// whole file as one text, and the images it asks for decoded from files beside the viewed one.
namespace zavro::viewer {

class HtmlPane {
public:
    // Shows the file in the control, making it first; false when the control's library or its
    // entry cannot be had (the viewer then shows text).
    bool show(ui::WindowHandle parent, const ui::Rect& area, std::span<const std::byte> bytes,
              WStringView filePath);
    // Destroys the control.
    void close() noexcept;
    void place(const ui::Rect& area) noexcept;
    // Answers the control's image requests; true when the notification was the control's.
    bool onNotify(const ui::htmlview::Notification& notification);
    [[nodiscard]] ui::WindowHandle control() const noexcept { return m_control; }

private:
    support::ControlLibrary m_library{u"htmlview.dll", "InitHTMLControl"};
    ui::WindowHandle m_control = ui::kNoWindow;
    WString m_folder;
};

}  // namespace zavro::viewer
