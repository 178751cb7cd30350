/*
 * Implements the home-screen item: a child window whose TodayItem, created on the window's Create
 * message, receives every later message through itemProc. The first load is held back until
 * firstLoadDue allows it. After that, the home screen's refresh queries either reload everything
 * (when the named update event is set) or rescan storages and refresh indicators on their
 * intervals. Layout is cached per client width and reset by setting m_layoutWidth to 0, and
 * painting goes through an offscreen bitmap. Clicks and navigation move m_focus among the
 * elements, and act starts what the focused element stands for.
 */
#include "TodayItem.h"

#include <algorithm>

#include "IndicatorTexts.h"
#include "ItemExports.h"
#include "OptionsDialog.h"
#include "PanelActions.h"
#include "PanelLayout.h"
#include "SkinFolders.h"
#include "StorageProperties.h"
#include "platform/sys/SystemStatus.h"
#include "platform/sys/Time.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowClass.h"

namespace zavro::today {

namespace {

ui::LResult itemProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    if (message == ui::msg::Create) {
        // The state is attached on Create, so messages that arrive before it go to defWindowProc
        // through the null check below.
        ui::setWindowState(window, std::make_unique<TodayItem>(window));
        return 0;
    }
    if (TodayItem* item = TodayItem::of(window))
        return item->handle(message, wParam, lParam);
    return ui::defWindowProc(window, message, wParam, lParam);
}

// The milliseconds from `since` to `now` on a clock that wraps.
std::uint32_t elapsed(std::uint32_t since, std::uint32_t now) noexcept {
    // Unsigned subtraction keeps the result right across the counter's wrap: since 0xFFFFFF00 and
    // now 0x100 give 0x200, or 512 ms.
    return now - since;
}

}  // namespace

bool firstLoadDue(std::uint32_t firstQuestion, std::uint32_t now, std::uint32_t uptime) noexcept {
    // Either enough time has passed since the home screen first asked, or the system has been up
    // long enough that no waiting is needed.
    return elapsed(firstQuestion, now) >= kFirstLoadDelayMs || uptime > kSettledUptimeMs;
}

bool newerHomeScreen() noexcept {
    // Computed once and cached. Major 3 with build 10000 counts as newer, build 9999 does not, and
    // any major of 4 or more does.
    static const bool newer = [] {
        const sys::PlatformVersion version = sys::platformVersion();
        return version.major >= 4 || (version.major == 3 && version.build > 9999);
    }();
    return newer;
}

ui::WindowHandle TodayItem::create(ui::WindowHandle parent) {
    // The class is registered only the first time, so a second item reuses it.
    if (!ui::isClassRegistered(kItemClass))
        ui::registerClass(ui::WindowClass{.name = WString(kItemClass),
                                          .proc = &itemProc,
                                          .style = 0,
                                          .windowExtra = 0,
                                          .background = std::nullopt});
    (void)newerHomeScreen();
    // Starts one pixel tall and as wide as the screen; queryRefresh reports the real height once
    // elements are laid out.
    return ui::createWindow(ui::CreateParams{
        .className = kItemClass,
        .text = kItemTitle,
        .style = ui::style::Child | ui::style::Visible,
        .rect = {0, 0, ui::screenSize().cx, 1},
        .parent = parent,
    });
}

ui::WindowHandle initializeItem(TodayListItem* item, ui::WindowHandle parent) noexcept {
    // A null or disabled list item gets no window.
    if (item == nullptr || item->enabled == 0)
        return ui::kNoWindow;
    item->window = TodayItem::create(parent);
    return item->window;
}

TodayItem* TodayItem::of(ui::WindowHandle window) noexcept {
    return ui::stateOf<TodayItem>(window);
}

TodayItem::TodayItem(ui::WindowHandle window) : m_window(window) {
    // Auto-reset, so a successful wait(0) in queryRefresh consumes the signal and triggers one
    // reload. If the event cannot be created, m_updateEvent stays empty and reloads only happen on
    // settings and screen changes.
    if (auto event = sys::NamedEvent::create(kUpdateEvent, sys::EventReset::Auto, false))
        m_updateEvent = std::move(*event);
}

void TodayItem::invalidate() {
    ui::invalidateRect(m_window, nullptr, false);
}

ui::Color TodayItem::screenColor(std::uint32_t id, ui::Color fallback) const {
    if (!newerHomeScreen())
        return fallback;
    // Only the newer home screen is asked for its colours; older ones always get the system colour
    // passed as fallback.
    return static_cast<ui::Color>(ui::sendMessage(ui::getParent(m_window), todaymsg::GetColor, id));
}

void TodayItem::reload() {
    // Settings are loaded first because the skin's name and the elements to build come from them.
    m_settings = PanelSettings::load();
    m_shortcuts = loadShortcuts();
    m_skin = LoadedSkin::load(skinsFolder(), m_settings.skin, ui::screenSize());
    // Without a skin there is nothing to lay out or draw the elements by.
    m_elements = m_skin ? buildElements(m_settings, m_shortcuts) : std::vector<PanelElement>{};
    // Focus returns to the first element, since the old index may not exist in the new list.
    m_focus = 0;
    m_lastStorageScan = ui::tickCount();
    // Reads the power status too, so batteries show values right after a reload.
    refreshIndicators(true);
    // Forces the next layout() to recompute the height even if the width is unchanged.
    m_layoutWidth = 0;
    invalidate();
}

void TodayItem::rebuildStorages() {
    // Without a skin, or with storage statistics turned off, the element list keeps the storages
    // it has.
    if (!m_skin || !m_settings.allowStorageStats)
        return;
    std::vector<PanelElement> storages = buildStorageElements(m_settings);
    // A storage that stays keeps what its indicator was showing.
    for (PanelElement& storage : storages) {
        for (const PanelElement& old : m_elements) {
            if (isStorage(old.kind) && old.kind == storage.kind && old.target == storage.target)
                storage.mode = old.mode;
        }
    }
    // The storages go where they were, or before the shortcuts when there were none.
    auto first = std::find_if(m_elements.begin(), m_elements.end(),
                              [](const PanelElement& e) { return isStorage(e.kind); });
    if (first == m_elements.end())
        first = std::find_if(m_elements.begin(), m_elements.end(),
                             [](const PanelElement& e) { return e.kind == ElementKind::Shortcut; });
    // Taken before the erase: when the anchor is the first storage, nothing before it is removed,
    // so the index still marks its place. With neither storages nor shortcuts, find_if gives end
    // and the storages are appended.
    const std::ptrdiff_t position = first - m_elements.begin();
    std::erase_if(m_elements, [](const PanelElement& e) { return isStorage(e.kind); });
    m_elements.insert(m_elements.begin() + position, std::make_move_iterator(storages.begin()),
                      std::make_move_iterator(storages.end()));
    // Keeps focus inside the list, or at 0 when it is empty.
    m_focus = std::min(m_focus, m_elements.empty() ? 0 : m_elements.size() - 1);
    m_layoutWidth = 0;
}

bool TodayItem::refreshIndicators(bool readPower) {
    bool changed = false;
    const bool anyBattery = std::any_of(m_elements.begin(), m_elements.end(),
                                        [](const PanelElement& e) { return isBattery(e.kind); });
    // Power is read only on request, and only when some battery element exists to show it.
    if (anyBattery && readPower) {
        const sys::PowerStatus power = sys::powerStatus();
        m_lastPowerRead = ui::tickCount();
        for (PanelElement& element : m_elements) {
            if (isBattery(element.kind))
                changed |= updateBattery(element, power);
        }
    }
    const sys::MemoryStatus memory = sys::memoryStatus();
    const std::size_t before = m_elements.size();
    std::erase_if(m_elements, [&](PanelElement& element) {
        if (!isStorage(element.kind))
            return false;
        // The old text is saved so that only a changed status marks the panel for repainting.
        const WString status = element.status;
        // A storage that updateStorage can no longer report is removed from the list.
        if (!updateStorage(element, memory))
            return true;
        changed |= status != element.status;
        return false;
    });
    // A removed storage changes the layout, so the cached width is reset and focus is clamped as
    // in rebuildStorages.
    if (m_elements.size() != before) {
        changed = true;
        m_layoutWidth = 0;
        m_focus = std::min(m_focus, m_elements.empty() ? 0 : m_elements.size() - 1);
    }
    return changed;
}

int TodayItem::layout() {
    const int width = ui::clientRect(m_window).width();
    if (width != m_layoutWidth) {
        m_layoutWidth = width;
        // Without a skin the item keeps a height of 1 pixel.
        m_height = m_skin ? layoutElements(m_elements, *m_skin, width) : 1;
    }
    return m_height;
}

ui::LResult TodayItem::queryRefresh(TodayListItem* item) {
    const std::uint32_t now = ui::tickCount();
    // Until the first load is due, the query returns 0 and nothing is loaded; m_firstQuestion
    // keeps the time of the first query.
    if (!m_loaded) {
        if (!m_firstQuestion)
            m_firstQuestion = now;
        if (!firstLoadDue(*m_firstQuestion, now, sys::tickCount()))
            return 0;
        m_loaded = true;
        reload();
    } else if (m_updateEvent && m_updateEvent->wait(0)) {
        reload();
    } else {
        if (elapsed(m_lastStorageScan, now) >= kStorageIntervalMs) {
            m_lastStorageScan = now;
            rebuildStorages();
        }
        // A main battery whose level is still unknown (below 0) forces a power read on every
        // query, instead of waiting for kPowerIntervalMs.
        const bool mainUnknown =
            std::any_of(m_elements.begin(), m_elements.end(), [](const PanelElement& e) {
                return e.kind == ElementKind::BatteryMain && e.level < 0;
            });
        if (refreshIndicators(mainUnknown || elapsed(m_lastPowerRead, now) >= kPowerIntervalMs))
            invalidate();
    }
    const int height = layout();
    // Returns 1 only when the height differs from what the list item holds, after storing the new
    // height.
    if (item == nullptr || static_cast<std::uint32_t>(height) == item->height)
        return 0;
    item->height = static_cast<std::uint32_t>(height);
    invalidate();
    return 1;
}

const ui::Bitmap& TodayItem::render() {
    const ui::Rect client = ui::clientRect(m_window);
    const int width = std::max(client.width(), 1);
    const int height = std::max(client.height(), 1);
    // The buffer is reused while the client size stays the same and is at least 1x1, so a
    // zero-sized window still gets a valid bitmap.
    if (!m_buffer.valid() || m_buffer.width() != width || m_buffer.height() != height)
        m_buffer = ui::Bitmap::create(width, height);
    ui::DeviceContext dc(m_buffer);
    const ui::Rect whole{0, 0, width, height};
    if (newerHomeScreen()) {
        DrawWatermarkInfo watermark{&dc, whole, m_window};
        // If the home screen draws no watermark (returns 0), the background falls back to plain
        // white, as on older home screens.
        if (!ui::sendMessage(ui::getParent(m_window), todaymsg::DrawWatermark,
                             reinterpret_cast<ui::WParam>(&watermark)))
            dc.fillSolidRect(whole, ui::rgb(255, 255, 255));
    } else {
        dc.fillSolidRect(whole, ui::rgb(255, 255, 255));
    }
    // Without a skin only the background is drawn.
    if (!m_skin)
        return m_buffer;
    const PanelColors colors{
        .text = screenColor(todaycolor::Text, ui::sysColor(ui::color::WindowText)),
        .highlight = screenColor(todaycolor::Highlight, ui::sysColor(ui::color::Highlight)),
        .highlightedText =
            screenColor(todaycolor::HighlightedText, ui::sysColor(ui::color::HighlightText)),
    };
    for (std::size_t index = 0; index < m_elements.size(); ++index)
        paintElement(dc, m_elements[index], *m_skin, colors, m_selected && index == m_focus);
    return m_buffer;
}

void TodayItem::paint() {
    ui::PaintScope paint(m_window);
    // Layout runs before rendering so element rectangles match the current width.
    layout();
    paint.dc().drawBitmap(render(), ui::Point{0, 0});
}

std::optional<std::size_t> TodayItem::elementAt(ui::Point point) const {
    // Returns the first element whose rectangle holds the point; a point between elements gives
    // nothing.
    for (std::size_t index = 0; index < m_elements.size(); ++index) {
        if (m_elements[index].rect.contains(point))
            return index;
    }
    return std::nullopt;
}

void TodayItem::actOnStorage(PanelElement& element, std::optional<ui::Point> point) {
    const ElementSkin& layout = m_skin->skin().element(element.kind);
    // The status rectangle is relative to the element, so it is moved to the element's position
    // before the test. A keyboard action has no point and never cycles the mode.
    if (point && layout.statusRect.offset(element.rect.left, element.rect.top).contains(*point)) {
        element.mode = nextMode(element.mode);
        updateStorageText(element);
        invalidate();
        return;
    }
    // Program memory always opens the same control-panel page, whatever storageAction says.
    if (element.kind == ElementKind::ProgramMemory) {
        openControlPanel(u"cplmain.cpl 4,0");
        return;
    }
    if (m_settings.storageAction != 0) {
        // The core shows the properties of a card's folder; the device's root has none there,
        // so the main storage, and every storage without the core, get the control panel's page.
        const bool main = element.kind == ElementKind::StorageMain;
        if (main || !showStorageProperties(m_window, element.target))
            openControlPanel(main ? u"cplmain.cpl 4,0" : u"cplmain.cpl 4,1");
        return;
    }
    openFolder(element.target);
}

void TodayItem::act(std::size_t index, std::optional<ui::Point> point) {
    // Guards m_skin for actOnStorage, which reads the skin's layout without checking it.
    if (index >= m_elements.size() || !m_skin)
        return;
    PanelElement& element = m_elements[index];
    if (element.kind == ElementKind::Settings)
        showOptionsDialog(m_window);
    else if (isBattery(element.kind))
        openPowerSettings();
    else if (isStorage(element.kind))
        actOnStorage(element, point);
    else
        launchShortcut(element.target);
}

ui::LResult TodayItem::handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) {
    switch (message) {
        case ui::msg::Paint:
            paint();
            return 0;
        case ui::msg::Size:
            // Resetting the cached width forces layout() to recompute on the next paint or
            // refresh.
            m_layoutWidth = 0;
            invalidate();
            return 0;
        case ui::msg::SettingChange:
            // A screen of another size may take the skin's other variant.
            if (m_loaded && m_skin &&
                skinFolder(skinsFolder(), m_settings.skin, ui::screenSize()) != m_skin->folder())
                reload();
            return 0;
        case ui::msg::KeyDown:
            // Keys belong to the home screen, which turns them into navigation.
            return ui::sendMessage(ui::getParent(m_window), message, wParam, lParam);
        case ui::msg::LButtonDown:
            if (const auto index = elementAt(ui::pointFromLParam(lParam)))
                m_focus = *index;
            // Asks the home screen for the selection only when the item does not hold it yet; the
            // home screen then answers with ReceivedSelection.
            if (!m_selected)
                ui::sendMessage(ui::getParent(m_window), todaymsg::TookSelection,
                                static_cast<ui::WParam>(m_window));
            invalidate();
            return 0;
        case ui::msg::LButtonUp: {
            const ui::Point point = ui::pointFromLParam(lParam);
            // Acts only when the button is released over the element focused on press; pressing on
            // one element and releasing on another does nothing.
            if (const auto index = elementAt(point); index && *index == m_focus)
                act(*index, point);
            return 0;
        }
        case todaymsg::QueryRefreshCache:
            return queryRefresh(reinterpret_cast<TodayListItem*>(wParam));
        case todaymsg::ReceivedSelection:
            m_selected = true;
            // Up from the item below focuses the last element, Down from the item above focuses
            // the first.
            if (wParam == ui::vk::Up && !m_elements.empty())
                m_focus = m_elements.size() - 1;
            else if (wParam == ui::vk::Down)
                m_focus = 0;
            invalidate();
            return 0;
        case todaymsg::LostSelection:
            m_selected = false;
            invalidate();
            return 0;
        case todaymsg::UserNavigation:
            invalidate();
            // Up and Down return 0, leaving the move between items to the home screen; Left and
            // Right move focus within the elements and return 1.
            if (wParam == ui::vk::Up || wParam == ui::vk::Down)
                return 0;
            if (wParam == ui::vk::Left && m_focus > 0)
                --m_focus;
            else if (wParam == ui::vk::Right && m_focus + 1 < m_elements.size())
                ++m_focus;
            return 1;
        case todaymsg::Action:
            // A keyboard action has no point, so a storage opens its target instead of cycling its
            // display mode.
            act(m_focus, std::nullopt);
            return 0;
        case todaymsg::ShowOptions:
            showOptionsDialog(m_window);
            return 0;
        case shellnotify::Message:
            // A new card or drive rebuilds the storage list; power is not read again because
            // batteries are unaffected.
            if (wParam == shellnotify::MediaInserted || wParam == shellnotify::DriveAdded) {
                rebuildStorages();
                refreshIndicators(false);
                invalidate();
            }
            return 0;
        default:
            return ui::defWindowProc(m_window, message, wParam, lParam);
    }
}

}  // namespace zavro::today
