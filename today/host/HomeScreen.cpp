/*
 * Hosts one home-screen item from a library in a popup window over the work area. create loads the
 * library, requires ordinal 240, registers the window class once, and hands the library through
 * CreateData so screenProc can move it into the HomeScreen kept as the window's state. startItem
 * fills the record and calls the item's initializer, and the refresh timer starts only when that
 * returns a window. handle answers the window's messages: size and timer re-ask the item's height,
 * keys and taps go through select, and the item's colour, watermark and selection requests are
 * answered here.
 */
#include "HomeScreen.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::today {

namespace {

// The screen's own look: a calm gradient from top to bottom, and its text and selection colours.
constexpr ui::Color kWatermarkTop = ui::rgb(236, 242, 250);
constexpr ui::Color kWatermarkBottom = ui::rgb(198, 214, 236);
constexpr ui::Color kTextColor = ui::rgb(16, 32, 64);

// The HomeScreen lives inside the window state, so its record and library last as long as the
// window.
struct HomeScreenState final : ui::WindowState {
    explicit HomeScreenState(HomeScreen screen) : screen(std::move(screen)) {}
    HomeScreen screen;
};

// The library is handed over at creation: the window owns it for as long as it lives.
struct CreateData {
    sys::Library* library = nullptr;
};

ui::LResult screenProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    // Create is the first message to carry the state: the library is moved out of create's local
    // here, leaving that one emptied once createWindow returns.
    if (message == ui::msg::Create) {
        const auto* record = reinterpret_cast<const ui::CreateRecord*>(lParam);
        auto* data = static_cast<CreateData*>(record->param);
        ui::setWindowState(window, std::make_unique<HomeScreenState>(
                                       HomeScreen(window, std::move(*data->library))));
        return 0;
    }
    // Messages with no state yet, or after it is gone, take the default path.
    if (HomeScreen* screen = HomeScreen::of(window))
        return screen->handle(message, wParam, lParam);
    return ui::defWindowProc(window, message, wParam, lParam);
}

// Linear mix per channel; a zero denominator counts as 1. Example: red 236 to 198 at 320 of 640
// gives 236 + (-38)*320/640 = 217.
ui::Color blend(ui::Color a, ui::Color b, int numerator, int denominator) {
    auto mix = [&](int x, int y) { return x + (y - x) * numerator / std::max(denominator, 1); };
    return ui::rgb(mix(ui::redOf(a), ui::redOf(b)), mix(ui::greenOf(a), ui::greenOf(b)),
                   mix(ui::blueOf(a), ui::blueOf(b)));
}

}  // namespace

ui::WindowHandle HomeScreen::create(WStringView libraryName) {
    auto library = sys::Library::load(libraryName);
    if (!library || library->find(kInitializeItemOrdinal) == nullptr)
        return ui::kNoWindow;
    // Registered once per process; later screens reuse the class.
    if (!ui::isClassRegistered(kHomeScreenClass))
        ui::registerClass(ui::WindowClass{.name = WString(kHomeScreenClass),
                                          .proc = &screenProc,
                                          .style = 0,
                                          .windowExtra = 0,
                                          .background = std::nullopt});
    CreateData data{&*library};
    const ui::WindowHandle window = ui::createWindow(ui::CreateParams{
        .className = kHomeScreenClass,
        .text = u"Today",
        .style = ui::style::Popup | ui::style::Visible | ui::style::ClipChildren,
        .rect = ui::workArea(),
        .param = &data,
    });
    // Null when the window was not made, so the item starts only on a real window.
    if (HomeScreen* screen = of(window))
        screen->startItem();
    return window;
}

HomeScreen* HomeScreen::of(ui::WindowHandle window) noexcept {
    auto* state = ui::stateOf<HomeScreenState>(window);
    return state ? &state->screen : nullptr;
}

HomeScreen::HomeScreen(ui::WindowHandle window, sys::Library library)
    : m_window(window), m_library(std::move(library)) {}

void HomeScreen::startItem() {
    // "HomePanel" fills nine of the 32 slots; the rest keep their zero start.
    std::ranges::copy(std::u16string_view(u"HomePanel"), m_record.name);
    m_record.library = &m_library;
    auto* initialize =
        reinterpret_cast<InitializeItemFunction*>(m_library.find(kInitializeItemOrdinal));
    // No window from the item means no refresh and no timer, and m_record.window stays kNoWindow,
    // which every later sender checks.
    if (initialize == nullptr || initialize(&m_record, m_window) == ui::kNoWindow)
        return;
    refresh();
    ui::setTimer(m_window, kRefreshTimer, kRefreshIntervalMs);
}

void HomeScreen::placeItem() {
    const ui::Rect client = ui::clientRect(m_window);
    // The item sits at the top, full client width; a reported height of 0 still gets one pixel.
    ui::moveWindow(
        m_record.window,
        {0, 0, client.width(), static_cast<int>(std::max<std::uint32_t>(m_record.height, 1))});
}

void HomeScreen::refresh() {
    if (m_record.window == ui::kNoWindow)
        return;
    // A nonzero answer means the item changed m_record.height, so it is moved and the whole screen
    // repainted; 0 leaves everything as is.
    if (ui::sendMessage(m_record.window, todaymsg::QueryRefreshCache,
                        reinterpret_cast<ui::WParam>(&m_record)) != 0) {
        placeItem();
        ui::invalidateRect(m_window, nullptr, true);
    }
}

void HomeScreen::showOptions() {
    if (m_record.window != ui::kNoWindow)
        ui::sendMessage(m_record.window, todaymsg::ShowOptions);
}

void HomeScreen::paintWatermark(ui::DeviceContext& dc, const ui::Rect& rect,
                                ui::Point origin) const {
    const int height = ui::clientRect(m_window).height();
    // Bands of four pixels keep the gradient smooth and cheap.
    for (int y = rect.top - (rect.top + origin.y) % 4; y < rect.bottom; y += 4) {
        dc.fillSolidRect({rect.left, y, rect.right, y + 4},
                         blend(kWatermarkTop, kWatermarkBottom, y + origin.y, height));
    }
}

void HomeScreen::select(bool selected, ui::WParam key) {
    // Repeated calls with the same state send nothing, so the item hears each change once.
    if (m_record.window == ui::kNoWindow || selected == m_itemSelected)
        return;
    m_itemSelected = selected;
    ui::sendMessage(m_record.window,
                    selected ? todaymsg::ReceivedSelection : todaymsg::LostSelection, key);
}

void HomeScreen::onKey(ui::WParam key) {
    // Unselected, only Up or Down hands the selection to the item, with the key that moved it.
    if (!m_itemSelected) {
        if (key == ui::vk::Down || key == ui::vk::Up)
            select(true, key);
        return;
    }
    if (key == ui::vk::Return) {
        ui::sendMessage(m_record.window, todaymsg::Action);
        return;
    }
    // An item that does not keep the key lets the selection move on: with one item, off it.
    if (ui::sendMessage(m_record.window, todaymsg::UserNavigation, key) == 0 &&
        (key == ui::vk::Up || key == ui::vk::Down))
        select(false, key);
}

ui::LResult HomeScreen::handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) {
    switch (message) {
        case ui::msg::Paint: {
            ui::PaintScope paint(m_window);
            paintWatermark(paint.dc(), paint.paintRect(), {0, 0});
            return 0;
        }
        // Nothing is drawn here: Paint fills the invalid area with the watermark.
        case ui::msg::EraseBackground:
            return 1;
        case ui::msg::Size:
            placeItem();
            refresh();
            return 0;
        case ui::msg::SettingChange:
            // The item is a child: it hears of a new screen from here.
            if (m_record.window != ui::kNoWindow)
                ui::sendMessage(m_record.window, message, wParam, lParam);
            return 0;
        case ui::msg::Timer:
            if (wParam == kRefreshTimer)
                refresh();
            return 0;
        case ui::msg::KeyDown:
            onKey(wParam);
            return 0;
        case ui::msg::LButtonDown:
            // A tap beside the item takes the selection off it.
            select(false, 0);
            return 0;
        case todaymsg::GetColor:
            switch (wParam) {
                case todaycolor::Highlight:
                    return ui::sysColor(ui::color::Highlight);
                case todaycolor::HighlightedText:
                    return ui::sysColor(ui::color::HighlightText);
                default:
                    return kTextColor;
            }
        case todaymsg::DrawWatermark: {
            const auto* info = reinterpret_cast<const DrawWatermarkInfo*>(wParam);
            if (info == nullptr || info->dc == nullptr)
                return 0;
            // The offset between the two windows turns the item's rectangle into screen rows for
            // the gradient.
            const ui::Rect place = ui::windowRect(info->window);
            const ui::Rect mine = ui::windowRect(m_window);
            paintWatermark(*info->dc, info->rect, {place.left - mine.left, place.top - mine.top});
            return 1;
        }
        // The item's own claim sets m_itemSelected and echoes ReceivedSelection with key 0.
        case todaymsg::TookSelection:
            select(true, 0);
            return 0;
        default:
            return ui::defWindowProc(m_window, message, wParam, lParam);
    }
}

}  // namespace zavro::today
