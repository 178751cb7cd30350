#include "platform/ui/MenuBar.h"

#include "Controls.h"
#include "MenuData.h"
#include "Metrics.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace detail {

namespace {

struct BarButton {
    MenuBarButton button;
    bool fromMenu = false;
    int menuPosition = -1;
    Rect rect;
};

struct MenuBarState final : WindowState {
    MenuHandle menu = kNoMenu;
    std::vector<BarButton> buttons;
    int pressed = -1;

    ~MenuBarState() override {
        if (menu != kNoMenu)
            destroyMenu(menu);
    }
};

Rect barRect() {
    const Size screen = screenSize();
    return {0, screen.cy - menuBarHeight(), screen.cx, screen.cy};
}

void layout(MenuBarState& s) {
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(Font::system());
    const int height = menuBarHeight();
    int x = 0;
    for (auto& b : s.buttons) {
        int width = height;
        if (!b.button.image.valid()) {
            Rect r{0, 0, 0, 0};
            dc.drawText(b.button.text, r, dt::SingleLine | dt::CalcRect);
            width = r.width() + scaled(16);
        }
        if (b.button.style & tbstyle::DropDown)
            width += scaled(10);
        b.rect = {x, 0, x + width, height};
        x += width;
    }
}

void paint(WindowHandle w, MenuBarState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Rect client = clientRect(w);
    dc.fillSolidRect(client, sysColor(color::ButtonFace));
    dc.fillSolidRect({client.left, client.top, client.right, client.top + 1},
                     sysColor(color::ButtonShadow));
    dc.selectFont(Font::system());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const BarButton& b = s.buttons[i];
        const bool down = static_cast<int>(i) == s.pressed || b.button.checked;
        Rect r = b.rect.inflate(0, -1);
        r.top += 1;
        if (down)
            dc.fillSolidRect(r, sysColor(color::Highlight));
        dc.setTextColor(sysColor(!b.button.enabled ? color::GrayText
                                 : down            ? color::HighlightText
                                                   : color::ButtonText));
        Rect content = r;
        if (b.button.style & tbstyle::DropDown) {
            content.right -= scaled(10);
            const int cx = content.right + scaled(4);
            const int cy = r.top + r.height() / 2;
            const int a = scaled(2);
            dc.selectPen(Pen::null());
            dc.selectBrush(
                Brush::solid(sysColor(b.button.enabled ? color::ButtonText : color::GrayText)));
            const Point arrow[] = {
                {cx - a, cy - a / 2}, {cx + a + 1, cy - a / 2}, {cx, cy + a / 2 + 1}};
            dc.polygon(arrow);
        }
        if (b.button.image.valid()) {
            const Bitmap& image = b.button.image;
            dc.drawBitmap(image, {content.left + (content.width() - image.width()) / 2,
                                  content.top + (content.height() - image.height()) / 2});
        } else {
            dc.drawText(b.button.text, content, dt::SingleLine | dt::VCenter | dt::Center);
        }
    }
}

int buttonAt(const MenuBarState& s, Point p) {
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        if (s.buttons[i].rect.contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

BarButton* byCommand(MenuBarState& s, WParam command) {
    for (auto& b : s.buttons) {
        if (!b.fromMenu && b.button.command == static_cast<int>(command))
            return &b;
    }
    return nullptr;
}

void activate(WindowHandle w, MenuBarState& s, int index) {
    BarButton& b = s.buttons[static_cast<std::size_t>(index)];
    const WindowHandle owner = getOwner(w);
    if (!b.button.enabled)
        return;
    if (b.fromMenu) {
        const MenuHandle popup = subMenu(s.menu, b.menuPosition);
        if (popup == kNoMenu) {
            postMessage(owner, msg::Command,
                        makeWParam(static_cast<unsigned>(b.button.command), 0));
            return;
        }
        s.pressed = index;
        invalidateRect(w, nullptr, false);
        updateWindow(w);
        const Point at = clientToScreen(w, {b.rect.left, 0});
        trackPopupMenu(popup, tpm::LeftAlign | tpm::BottomAlign, at, owner);
        s.pressed = -1;
        invalidateRect(w, nullptr, false);
        return;
    }
    if (b.button.style & tbstyle::DropDown) {
        const Rect r = b.rect;
        ToolbarNotify notify{
            {w, 0, tbn::DropDown},
            b.button.command,
            Rect::fromSize(clientToScreen(w, {r.left, r.top}).x,
                           clientToScreen(w, {r.left, r.top}).y, r.width(), r.height())};
        s.pressed = index;
        invalidateRect(w, nullptr, false);
        sendMessage(owner, msg::Notify, 0, toLParam(&notify));
        s.pressed = -1;
        invalidateRect(w, nullptr, false);
        return;
    }
    if (b.button.style & tbstyle::Check) {
        b.button.checked = !b.button.checked;
        invalidateRect(w, nullptr, false);
    }
    postMessage(owner, msg::Command, makeWParam(static_cast<unsigned>(b.button.command), 0));
}

LResult menuBarProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<MenuBarState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    switch (message) {
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::LButtonDown: {
            const int index = buttonAt(s, pointFromLParam(lParam));
            if (index < 0)
                return 0;
            const BarButton& b = s.buttons[static_cast<std::size_t>(index)];
            if (b.fromMenu && subMenu(s.menu, b.menuPosition) != kNoMenu) {
                activate(w, s, index);
                return 0;
            }
            s.pressed = index;
            setCapture(w);
            invalidateRect(w, nullptr, false);
            return 0;
        }
        case msg::LButtonUp: {
            if (s.pressed < 0)
                return 0;
            const int index = s.pressed;
            s.pressed = -1;
            releaseCapture();
            invalidateRect(w, nullptr, false);
            if (buttonAt(s, pointFromLParam(lParam)) == index)
                activate(w, s, index);
            return 0;
        }
        case msg::SettingChange:
            moveWindow(w, barRect());
            return 0;
        case tb::EnableButton:
        case tb::CheckButton:
            if (BarButton* b = byCommand(s, wParam)) {
                (message == tb::EnableButton ? b->button.enabled : b->button.checked) = lParam != 0;
                invalidateRect(w, nullptr, false);
                return 1;
            }
            return 0;
        case tb::IsButtonChecked:
        case tb::IsButtonEnabled:
            if (const BarButton* b = byCommand(s, wParam))
                return (message == tb::IsButtonChecked ? b->button.checked : b->button.enabled) ? 1
                                                                                                : 0;
            return 0;
        case menubar::GetMenu:
            return static_cast<LResult>(s.menu);
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc menuBarWindowProc() {
    return menuBarProc;
}

}  // namespace detail

WindowHandle createMenuBar(const MenuBarInfo& info) noexcept {
    auto state = std::make_unique<detail::MenuBarState>();
    state->menu = info.menu;
    if (const detail::MenuData* data = detail::menuData(info.menu)) {
        for (std::size_t i = 0; i < data->items.size(); ++i) {
            const detail::MenuItem& item = data->items[i];
            detail::BarButton b;
            b.fromMenu = true;
            b.menuPosition = static_cast<int>(i);
            b.button.command = static_cast<int>(item.id);
            b.button.text = item.text;
            b.button.enabled = !(item.flags & (mf::Grayed | mf::Disabled));
            state->buttons.push_back(std::move(b));
        }
    }
    for (const auto& button : info.buttons)
        state->buttons.push_back({button, false, -1, {}});
    detail::layout(*state);
    const WindowHandle bar = createWindow({kMenuBarClass, u"", style::Popup | style::Visible,
                                           exstyle::NoActivate, detail::barRect(), info.owner});
    if (bar == kNoWindow)
        return kNoWindow;
    setWindowState(bar, std::move(state));
    invalidateRect(bar, nullptr, true);
    return bar;
}

}  // namespace zavro::ui
