#pragma once

#include <optional>

#include "platform/sys/Library.h"
#include "platform/ui/Types.h"
#include "today/TodayPlugin.h"

// zavro-today's window: the home screen. It loads the panel library by its ordinals, gives it the
// item record, asks the item its height on a timer and places it, passes the pen (the item's own
// window takes it) and the keys on as selection, navigation and action messages, and answers
// the item's questions about colours, the watermark and the selection.
namespace zavro::today {

inline constexpr WStringView kHomeScreenClass = u"ZavroHomeScreen";
// How often the item is asked whether it needs another height.
inline constexpr std::uint32_t kRefreshIntervalMs = 1000;
inline constexpr std::uintptr_t kRefreshTimer = 1;

class HomeScreen {
public:
    // Loads the library (a device path or a bare name, "HomePanel.dll") and makes the screen
    // window over the work area; nothing when the library or its ordinal 240 is missing.
    [[nodiscard]] static ui::WindowHandle create(WStringView library);
    [[nodiscard]] static HomeScreen* of(ui::WindowHandle window) noexcept;

    HomeScreen(ui::WindowHandle window, sys::Library library);

    [[nodiscard]] ui::WindowHandle item() const noexcept { return m_record.window; }
    [[nodiscard]] const TodayListItem& record() const noexcept { return m_record; }
    [[nodiscard]] bool itemSelected() const noexcept { return m_itemSelected; }

    // Asks the item its height now (the timer does this every kRefreshIntervalMs).
    void refresh();
    // Asks the item to show its options.
    void showOptions();

    ui::LResult handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam);

private:
    void startItem();
    void placeItem();
    void paintWatermark(ui::DeviceContext& dc, const ui::Rect& rect, ui::Point origin) const;
    void select(bool selected, ui::WParam key);
    void onKey(ui::WParam key);

    ui::WindowHandle m_window;
    sys::Library m_library;
    TodayListItem m_record;
    bool m_itemSelected = false;
};

}  // namespace zavro::today
