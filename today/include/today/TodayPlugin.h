#pragma once

#include <cstdint>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Types.h"

// What the home screen and its items say to each other: the item record, the item's two
// exports (found by ordinal), the messages in both directions and the colours the screen hands
// out. The home screen (zavro-today) and HomePanel.dll both build on this.
namespace zavro::today {

// One item of the home screen, as the screen keeps it and hands it to the item.
struct TodayListItem {
    char16_t name[32] = {};
    std::uint32_t type = 4;  // a custom item
    // The item's height in pixels: the item sets it when it answers the refresh question.
    std::uint32_t height = 0;
    std::uint32_t enabled = 1;
    std::uint32_t options = 0;
    std::uint32_t data = 0;
    void* library = nullptr;
    ui::WindowHandle window = ui::kNoWindow;
};

// The exports by ordinal.
inline constexpr std::uint16_t kInitializeItemOrdinal = 240;
inline constexpr std::uint16_t kOptionsProcOrdinal = 241;
// Ordinal 240: makes the item's window (a child of `parent`), or kNoWindow when the record is
// missing or not enabled.
using InitializeItemFunction = ui::WindowHandle(TodayListItem* item, ui::WindowHandle parent);
// Ordinal 241: the options dialog's procedure.
using OptionsProcFunction = ui::LResult(ui::WindowHandle, std::uint32_t, ui::WParam, ui::LParam);

// The options dialog in the item's resources.
inline constexpr std::uint32_t kOptionsDialog = 500;

namespace todaymsg {
// Item to screen.
inline constexpr std::uint32_t GetColor = 1124;       // wParam a colour id; answers the colour
inline constexpr std::uint32_t DrawWatermark = 1125;  // wParam DrawWatermarkInfo*
inline constexpr std::uint32_t TookSelection = 1126;  // the item takes the selection
// Screen to item.
inline constexpr std::uint32_t QueryRefreshCache = 1267;  // wParam TodayListItem*; 1: resized
inline constexpr std::uint32_t ReceivedSelection = 1268;  // wParam the key that moved it
inline constexpr std::uint32_t LostSelection = 1269;
inline constexpr std::uint32_t UserNavigation = 1270;  // wParam the key; 0: handled inside
inline constexpr std::uint32_t Action = 1271;
// The screen asks the item to show its options (the screen's menu), private to this system.
inline constexpr std::uint32_t ShowOptions = 0x7F40;
}  // namespace todaymsg

// Colour ids of GetColor.
namespace todaycolor {
inline constexpr std::uint32_t Text = 0x10000004;
inline constexpr std::uint32_t Highlight = 0x10000022;
inline constexpr std::uint32_t HighlightedText = 0x10000023;
}  // namespace todaycolor

// What DrawWatermark gets: paint the screen's background for this rectangle of `window` into
// the device context (which draws in the item's coordinates).
struct DrawWatermarkInfo {
    ui::DeviceContext* dc = nullptr;
    ui::Rect rect;
    ui::WindowHandle window = ui::kNoWindow;
};

// The shell's notification of new media, with its event codes.
namespace shellnotify {
inline constexpr std::uint32_t Message = 0x8101;
inline constexpr std::uint32_t MediaInserted = 32;
inline constexpr std::uint32_t DriveAdded = 256;
}  // namespace shellnotify

}  // namespace zavro::today
