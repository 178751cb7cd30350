#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "LoadedSkin.h"
#include "PanelElements.h"
#include "PanelPainter.h"
#include "PanelSettings.h"
#include "platform/sys/NamedEvent.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"
#include "today/TodayPlugin.h"

// The panel's item window on the home screen: it loads the settings and the skin, builds and
// lays out the elements, answers the screen's questions and acts on taps and keys.
namespace zavro::today {

inline constexpr WStringView kItemClass = u"ZavroExplorerTodayWnd";
inline constexpr WStringView kItemTitle = u"Zavro Explorer Today";

// The first load waits this long after the first refresh question, unless the machine has been
// up longer than kSettledUptimeMs (the home screen starts with the device and has more to do).
inline constexpr std::uint32_t kFirstLoadDelayMs = 2000;
inline constexpr std::uint32_t kSettledUptimeMs = 100000;
// The power status is read at most this often.
inline constexpr std::uint32_t kPowerIntervalMs = 5000;
// Without the shell's notifications of new media, storages are looked for this often.
inline constexpr std::uint32_t kStorageIntervalMs = 10000;

class TodayItem final : public ui::WindowState {
public:
    // Registers the class on first use and makes the item's window, as wide as the screen and 1
    // pixel high, as a child of the home screen.
    [[nodiscard]] static ui::WindowHandle create(ui::WindowHandle parent);
    [[nodiscard]] static TodayItem* of(ui::WindowHandle window) noexcept;

    explicit TodayItem(ui::WindowHandle window);

    [[nodiscard]] bool loaded() const noexcept { return m_loaded; }
    [[nodiscard]] const std::vector<PanelElement>& elements() const noexcept { return m_elements; }
    [[nodiscard]] const LoadedSkin* skin() const noexcept { return m_skin.get(); }
    [[nodiscard]] int height() const noexcept { return m_height; }

    // Draws the whole item into its off-screen bitmap (made anew when the size changed).
    const ui::Bitmap& render();

    ui::LResult handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam);

private:
    // 1: the height changed (stored in the record).
    ui::LResult queryRefresh(TodayListItem* item);
    void reload();
    void rebuildStorages();
    // New status texts; true when anything shown changed.
    bool refreshIndicators(bool readPower);
    int layout();
    void paint();
    [[nodiscard]] std::optional<std::size_t> elementAt(ui::Point point) const;
    void act(std::size_t index, std::optional<ui::Point> point);
    void actOnStorage(PanelElement& element, std::optional<ui::Point> point);
    [[nodiscard]] ui::Color screenColor(std::uint32_t id, ui::Color fallback) const;
    void invalidate();

    ui::WindowHandle m_window;
    PanelSettings m_settings;
    std::vector<WString> m_shortcuts;
    std::unique_ptr<LoadedSkin> m_skin;
    std::vector<PanelElement> m_elements;
    std::optional<sys::NamedEvent> m_updateEvent;
    ui::Bitmap m_buffer;
    std::optional<std::uint32_t> m_firstQuestion;
    std::uint32_t m_lastPowerRead = 0;
    std::uint32_t m_lastStorageScan = 0;
    bool m_loaded = false;
    bool m_selected = false;
    std::size_t m_focus = 0;
    int m_height = 1;
    int m_layoutWidth = 0;
};

// Whether the first load may happen now: the first refresh question was at `firstQuestion` (on
// the window system's clock, like `now`) and the machine has been up `uptime` milliseconds.
[[nodiscard]] bool firstLoadDue(std::uint32_t firstQuestion, std::uint32_t now,
                                std::uint32_t uptime) noexcept;

// Whether the platform has the newer home screen (version 4 or later, or 3 with a build above
// 9999), whose watermark and colours the item uses.
[[nodiscard]] bool newerHomeScreen() noexcept;

}  // namespace zavro::today
