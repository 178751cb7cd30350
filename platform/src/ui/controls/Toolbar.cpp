/*
 * Runs a toolbar: a row of buttons and separators that either stands as the screen's menu bar or
 * sits inside a parent window at its top or bottom. Buttons live in ToolbarState as items.
 * layoutToolbar computes their rectangles from the font, images and labels, squeezing image-only
 * buttons when the row is too narrow, then moves the bar into place. Painting and hit testing only
 * read those rectangles, so changes to items, font, images or hidden state run layoutToolbar. A
 * press captures the pen and fires only if lifted over the same button, posting its command to the
 * notify target. Drop-down and menu buttons hand off instead.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "ToolbarState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

std::uint32_t styleOf(WindowHandle w) {
    return static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
}

// A button's own bitmap wins over the shared image list. A button with neither, or with image -1
// and no bitmap, has size 0 and draws no image.
Size imageSizeOf(const ToolbarState& s, const ToolbarItem& item) {
    if (item.ownImage.valid())
        return {item.ownImage.width(), item.ownImage.height()};
    if (item.button.image >= 0 && s.images.valid())
        return s.images.imageSize();
    return {};
}

// A fixed height set in the state wins. Otherwise the height is the font height plus 8, raised to
// the image height plus 8 when there is an image list.
int heightOf(const ToolbarState& s) {
    if (s.fixedHeight > 0)
        return s.fixedHeight;
    int height = s.font.metrics().height + scaled(8);
    if (s.images.valid())
        height = std::max(height, s.images.imageSize().cy + scaled(8));
    return height;
}

bool isBottom(WindowHandle w) {
    // All the bits of ccs::Bottom must be set, not just any one.
    return (styleOf(w) & ccs::Bottom) == ccs::Bottom;
}

// Maps a command id to an item index, or -1. Separators never match, so their command values are
// ignored.
int indexOfCommand(const ToolbarState& s, WParam command) {
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (s.items[i].button.command == static_cast<int>(command) &&
            !(s.items[i].button.style & tbstyle::Separator))
            return static_cast<int>(i);
    }
    return -1;
}

int indexAt(const ToolbarState& s, Point p) {
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (s.items[i].rect.contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

void paint(WindowHandle w, ToolbarState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Rect client = clientRect(w);
    dc.fillSolidRect(client, sysColor(color::ButtonFace));
    // A divider on the side that faces the parent's contents.
    const bool bottom = s.followsScreen || isBottom(w);
    const int divider = bottom ? client.top : client.bottom - 1;
    dc.fillSolidRect({client.left, divider, client.right, divider + 1},
                     sysColor(color::ButtonShadow));
    dc.selectFont(s.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const bool barEnabled = isEnabled(w);
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const ToolbarItem& item = s.items[i];
        if (item.rect.empty())
            continue;
        const ToolbarButton& b = item.button;
        if (b.style & tbstyle::Separator) {
            const int x = item.rect.left + item.rect.width() / 2;
            dc.fillSolidRect({x, item.rect.top + scaled(3), x + 1, item.rect.bottom - scaled(3)},
                             sysColor(color::ButtonShadow));
            continue;
        }
        // A button looks disabled if it or the whole bar is disabled. It looks down while the pen
        // holds it or while it is Checked or Pressed.
        const bool enabled = barEnabled && (b.state & tbstate::Enabled);
        const bool down =
            static_cast<int>(i) == s.pressed || (b.state & (tbstate::Checked | tbstate::Pressed));
        // The face rectangle is inset 2 from the top and 1 from the bottom.
        Rect r = item.rect.inflate(0, -1);
        r.top += 1;
        if (down)
            dc.fillSolidRect(r, sysColor(color::Highlight));
        dc.setTextColor(sysColor(!enabled ? color::GrayText
                                 : down   ? color::HighlightText
                                          : color::ButtonText));
        Rect content = r;
        // A drop-down button keeps its right 10 for a small downward triangle centred vertically;
        // the image and text use what is left.
        if (b.style & tbstyle::DropDown) {
            content.right -= scaled(10);
            const int cx = content.right + scaled(4);
            const int cy = r.top + r.height() / 2;
            const int a = scaled(2);
            dc.selectPen(Pen::null());
            dc.selectBrush(Brush::solid(sysColor(enabled ? color::ButtonText : color::GrayText)));
            const Point arrow[] = {
                {cx - a, cy - a / 2}, {cx + a + 1, cy - a / 2}, {cx, cy + a / 2 + 1}};
            dc.polygon(arrow);
        }
        const Size imageSize = imageSizeOf(s, item);
        if (imageSize.cx > 0) {
            // An image-only button centres its image. With text, the image sits 6 in from the left
            // and the text follows it, left aligned; text alone is centred.
            const int x = item.text.empty() ? content.left + (content.width() - imageSize.cx) / 2
                                            : content.left + scaled(6);
            const Point at{x, content.top + (content.height() - imageSize.cy) / 2};
            if (item.ownImage.valid())
                dc.drawBitmap(item.ownImage, at);
            else
                s.images.draw(dc, b.image, at);
            // Drawn with cairo at 60 percent opacity over the image's rectangle only.
            if (!enabled) {
                // Greyed: the face colour laid over the image.
                const Color face = sysColor(color::ButtonFace);
                cairo_t* cr = dc.cairo();
                cairo_save(cr);
                cairo_set_source_rgba(cr, redOf(face) / 255.0, greenOf(face) / 255.0,
                                      blueOf(face) / 255.0, 0.6);
                cairo_rectangle(cr, at.x, at.y, imageSize.cx, imageSize.cy);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            content.left = x + imageSize.cx;
        }
        if (!item.text.empty())
            dc.drawText(item.text, content,
                        dt::SingleLine | dt::VCenter | dt::NoPrefix |
                            (imageSize.cx > 0 ? dt::Left : dt::Center));
    }
}

// Fills the notice with the command and the button's rectangle converted to screen coordinates.
ToolbarNotify dropDownNotice(WindowHandle w, const ToolbarItem& item) {
    const Point origin = clientToScreen(w, {item.rect.left, item.rect.top});
    ToolbarNotify notice;
    notice.item = item.button.command;
    notice.button = Rect::fromSize(origin.x, origin.y, item.rect.width(), item.rect.height());
    return notice;
}

// Posted rather than sent, so the command is handled after the current message returns. The
// command id is in the low word and the bar's handle in lParam.
void sendCommand(WindowHandle w, int command) {
    postMessage(notifyTarget(w), msg::Command, makeWParam(static_cast<unsigned>(command), 0),
                static_cast<LParam>(w));
}

void activate(WindowHandle w, ToolbarState& s, int index) {
    ToolbarItem& item = s.items[static_cast<std::size_t>(index)];
    ToolbarButton& b = item.button;
    // CheckGroup needs all its bits. A group is the run of adjacent items that have them: the code
    // walks back to the run's first item, clears Checked up to its last, then checks this one. A
    // checked group button clicked again stays checked, while a plain Check button toggles.
    if ((b.style & tbstyle::CheckGroup) == tbstyle::CheckGroup) {
        // One checked button per run of group buttons.
        auto first = static_cast<std::size_t>(index);
        while (first > 0 &&
               (s.items[first - 1].button.style & tbstyle::CheckGroup) == tbstyle::CheckGroup)
            --first;
        for (std::size_t i = first;
             i < s.items.size() &&
             (s.items[i].button.style & tbstyle::CheckGroup) == tbstyle::CheckGroup;
             ++i)
            s.items[i].button.state &= static_cast<std::uint8_t>(~tbstate::Checked);
        b.state |= tbstate::Checked;
    } else if (b.style & tbstyle::Check) {
        b.state ^= tbstate::Checked;
    }
    // activate always posts the command, even for a group button that was already checked.
    invalidateRect(w, nullptr, false);
    sendCommand(w, b.command);
}

// kTipRoom is the size in characters of the buffer the parent writes a tip into; kTipMaxWidth
// bounds the tip picture's width.
constexpr int kTipRoom = 128;
constexpr int kTipMaxWidth = 400;

// The tip of a held button, above it (below it at the top of the screen), inside the screen.
void showTip(WindowHandle w, ToolbarState& s, int index) {
    const ToolbarItem& item = s.items[static_cast<std::size_t>(index)];
    char16_t text[kTipRoom] = {};
    ToolbarTipNotify notice;
    notice.text = text;
    notice.textMax = kTipRoom;
    notice.item = item.button.command;
    // The parent may fill the zeroed buffer. An empty answer falls back to the button's label, and
    // with no label there is no tip.
    sendNotify(w, tbn::GetInfoTip, notice.header);
    const WString tip = text[0] ? WString(text) : item.text;
    if (tip.empty())
        return;
    Bitmap picture = labelPicture(tip, kTipMaxWidth);
    const Point corner = clientToScreen(w, {item.rect.left, item.rect.top});
    // Left is clamped so the picture stays on screen: on a 480-wide screen, a 200-wide tip at x
    // 400 moves to 280.
    const int left = std::clamp(corner.x, 0, std::max(0, screenSize().cx - picture.width()));
    const int height = picture.height();
    s.tip.emplace(std::move(picture), Point{0, 0});
    // Placed 2 above the button; if that would start above the screen top, it goes 2 below the
    // button instead.
    const int above = corner.y - height - scaled(2);
    s.tip->moveTo({left, above >= 0 ? above : corner.y + item.rect.height() + scaled(2)});
}

void penDown(WindowHandle w, ToolbarState& s, Point p) {
    const int index = indexAt(s, p);
    if (index < 0)
        return;
    ToolbarItem& item = s.items[static_cast<std::size_t>(index)];
    // Separators and disabled buttons ignore the pen.
    if ((item.button.style & tbstyle::Separator) || !(item.button.state & tbstate::Enabled))
        return;
    // A button tied to a menu position that has a submenu opens that menu at once instead of being
    // pressed.
    if (item.menuPosition >= 0 && subMenu(s.menu, item.menuPosition) != kNoMenu) {
        activateMenuButton(w, s, index);
        return;
    }
    if (item.button.style & tbstyle::DropDown) {
        // The pressed look is painted at once with updateWindow before the DropDown notification
        // goes out, and cleared after it returns. No capture is taken.
        ToolbarNotify notice = dropDownNotice(w, item);
        s.pressed = index;
        invalidateRect(w, nullptr, false);
        updateWindow(w);
        sendNotify(w, tbn::DropDown, notice.header);
        s.pressed = -1;
        invalidateRect(w, nullptr, false);
        return;
    }
    s.pressed = index;
    setCapture(w);
    invalidateRect(w, nullptr, false);
    // A button held still shows its tip until the pen lifts, and is not pressed then.
    if (recognizeGesture({w, p, rg::ReturnCommand}) == gn::ContextMenu && s.pressed == index)
        showTip(w, s, index);
}

void penUp(WindowHandle w, ToolbarState& s, Point p) {
    // A shown tip means the hold took the press: the tip is removed and the button released
    // without firing.
    if (s.tip) {
        s.tip.reset();
        s.pressed = -1;
        releaseCapture();
        invalidateRect(w, nullptr, false);
        return;
    }
    if (s.pressed < 0)
        return;
    const int index = std::exchange(s.pressed, -1);
    releaseCapture();
    invalidateRect(w, nullptr, false);
    // Lifting the pen away from the pressed button cancels it; the capture is released either way.
    if (indexAt(s, p) != index)
        return;
    if (s.items[static_cast<std::size_t>(index)].menuPosition >= 0)
        activateMenuButton(w, s, index);
    else
        activate(w, s, index);
}

// Loads the strip from a module resource when one is given, else adopts the handle. The first
// strip fixes the image size: bitmapSize if set, else strip width over count, so a 160-wide strip
// of 10 gives 16. Returns the strip's first image index, or -1 when loading fails or count is not
// positive.
int addBitmap(WindowHandle w, ToolbarState& s, int count, const AddBitmap& add) {
    Bitmap strip;
    if (add.module) {
        auto loaded = Bitmap::fromResource(*add.module, add.id);
        if (!loaded)
            return -1;
        strip = std::move(*loaded);
    } else {
        strip = Bitmap::fromHandle(add.bitmap);
    }
    if (!strip.valid() || count <= 0)
        return -1;
    if (!s.images.valid()) {
        const Size size =
            s.bitmapSize.cx > 0 ? s.bitmapSize : Size{strip.width() / count, strip.height()};
        s.images = ImageList::create(size);
    }
    const int first = s.images.addStrip(strip, kLightGray);
    layoutToolbar(w, s);
    return first;
}

void setState(WindowHandle w, ToolbarState& s, int index, std::uint8_t flag, bool on) {
    auto& state = s.items[static_cast<std::size_t>(index)].button.state;
    const std::uint8_t before = state;
    state = on ? (state | flag) : static_cast<std::uint8_t>(state & ~flag);
    // Only a real change repaints, and only a change to Hidden relayouts, since hidden items take
    // no room.
    if (before != state) {
        if (flag == tbstate::Hidden)
            layoutToolbar(w, s);
        invalidateRect(w, nullptr, true);
    }
}

LResult toolbarProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<ToolbarState>());
        return 0;
    }
    auto* state = stateOf<ToolbarState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result)) {
        // A new font changes text widths and the bar height, so the bar is laid out again.
        if (message == msg::SetFont)
            layoutToolbar(w, s);
        return result;
    }
    // wParam is read both as a command id and as an index; each message uses the reading it takes.
    const int byCommand = indexOfCommand(s, wParam);
    const int byIndex = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool validIndex = byIndex >= 0 && byIndex < static_cast<int>(s.items.size());
    switch (message) {
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::LButtonDown:
            penDown(w, s, pointFromLParam(lParam));
            return 0;
        case msg::LButtonUp:
            penUp(w, s, pointFromLParam(lParam));
            return 0;
        case msg::CaptureChanged:
            // Losing the capture cancels a press without firing it.
            if (s.pressed >= 0) {
                s.pressed = -1;
                invalidateRect(w, nullptr, false);
            }
            return 0;
        case msg::SettingChange:
            // The menu-bar toolbar is moved back to the bottom strip of the screen when settings
            // change.
            if (s.followsScreen)
                moveWindow(w, menuBarRect());
            return 0;
        case tb::EnableButton:
        case tb::CheckButton:
        case tb::PressButton:
        case tb::HideButton: {
            if (byCommand < 0)
                return 0;
            const std::uint8_t flag = message == tb::EnableButton  ? tbstate::Enabled
                                      : message == tb::CheckButton ? tbstate::Checked
                                      : message == tb::PressButton ? tbstate::Pressed
                                                                   : tbstate::Hidden;
            // The low word of lParam says whether the flag is set or cleared.
            setState(w, s, byCommand, flag, loWord(static_cast<WParam>(lParam)) != 0);
            return 1;
        }
        case tb::IsButtonEnabled:
        case tb::IsButtonChecked:
        case tb::IsButtonPressed:
        case tb::IsButtonHidden: {
            if (byCommand < 0)
                return 0;
            const std::uint8_t flag = message == tb::IsButtonEnabled   ? tbstate::Enabled
                                      : message == tb::IsButtonChecked ? tbstate::Checked
                                      : message == tb::IsButtonPressed ? tbstate::Pressed
                                                                       : tbstate::Hidden;
            return (s.items[static_cast<std::size_t>(byCommand)].button.state & flag) ? 1 : 0;
        }
        case tb::SetState: {
            if (byCommand < 0)
                return 0;
            auto& b = s.items[static_cast<std::size_t>(byCommand)].button;
            const bool hiddenChanged =
                ((b.state ^ static_cast<std::uint8_t>(lParam)) & tbstate::Hidden) != 0;
            b.state = static_cast<std::uint8_t>(lParam);
            if (hiddenChanged)
                layoutToolbar(w, s);
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case tb::GetState:
            return byCommand < 0 ? -1 : s.items[static_cast<std::size_t>(byCommand)].button.state;
        case tb::AddBitmap: {
            const auto* add = fromLParam<const AddBitmap>(lParam);
            return add ? addBitmap(w, s, static_cast<int>(wParam), *add) : -1;
        }
        case tb::AddButtons:
        case tb::InsertButton: {
            const auto* buttons = fromLParam<const ToolbarButton>(lParam);
            if (!buttons)
                return 0;
            const bool adding = message == tb::AddButtons;
            // AddButtons appends wParam buttons in order; InsertButton inserts one at wParam,
            // clamped to the end. Each label is copied into the item.
            const std::size_t count = adding ? wParam : 1;
            std::size_t at = adding ? s.items.size() : std::min(wParam, s.items.size());
            for (std::size_t i = 0; i < count; ++i) {
                ToolbarItem item;
                item.button = buttons[i];
                item.text = buttons[i].text ? WString(buttons[i].text) : WString();
                insertToolbarItem(w, s, at++, std::move(item));
            }
            return 1;
        }
        case tb::DeleteButton:
            if (!validIndex)
                return 0;
            s.items.erase(s.items.begin() + byIndex);
            layoutToolbar(w, s);
            invalidateRect(w, nullptr, true);
            return 1;
        case tb::GetButton: {
            auto* out = fromLParam<ToolbarButton>(lParam);
            if (!validIndex || !out)
                return 0;
            *out = s.items[static_cast<std::size_t>(byIndex)].button;
            // The label lives in the item's own string, so the copy's text pointer is nulled.
            out->text = nullptr;
            return 1;
        }
        case tb::ButtonCount:
            return static_cast<LResult>(s.items.size());
        case tb::CommandToIndex:
            return byCommand;
        case tb::GetItemRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!validIndex || !rect)
                return 0;
            *rect = s.items[static_cast<std::size_t>(byIndex)].rect;
            return 1;
        }
        case tb::HitTest: {
            const auto* point = fromLParam<const Point>(lParam);
            if (!point)
                return -1;
            const int index = indexAt(s, *point);
            // A miss returns -1 minus the item count: with 5 items, -6.
            return index >= 0 ? index : -1 - static_cast<LResult>(s.items.size());
        }
        case tb::SetBitmapSize:
            // Low word is the width and high word the height. Only addBitmap reads it, when it
            // creates the image list, so it takes effect only before the first AddBitmap.
            s.bitmapSize = {loWord(static_cast<WParam>(lParam)),
                            hiWord(static_cast<WParam>(lParam))};
            return 1;
        case tb::AutoSize:
            layoutToolbar(w, s);
            return 0;
        case tb::SetImageList: {
            const LResult old = static_cast<LResult>(s.images.handle());
            s.images =
                lParam ? ImageList::fromHandle(static_cast<ImageListHandle>(lParam)) : ImageList();
            layoutToolbar(w, s);
            invalidateRect(w, nullptr, true);
            return old;
        }
        case tb::GetImageList:
            return static_cast<LResult>(s.images.handle());
        case menubar::GetMenu:
            return static_cast<LResult>(s.menu);
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// The width the bar's row has: the screen's for the menu bar, the parent's for a bar inside a
// window (a bar placed by its parent may be sized only after its buttons are laid out).
int rowWidth(WindowHandle w, const ToolbarState& s) {
    if (s.followsScreen)
        return screenSize().cx;
    if (styleOf(w) & style::Child)
        return clientRect(getParent(w)).width();
    return windowRect(w).width();
}

void layoutToolbar(WindowHandle w, ToolbarState& s) {
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(s.font);
    const int height = heightOf(s);
    // Each item's width, and how much of it an image button can give up: its margins, never its
    // image, so that a narrow screen still shows every button.
    std::vector<int> widths(s.items.size(), 0);
    std::vector<int> slack(s.items.size(), 0);
    int total = 0;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const ToolbarItem& item = s.items[i];
        if (item.button.state & tbstate::Hidden)
            continue;
        // Separators are 6 wide. Image-only buttons take the larger of the bar height and the
        // image plus 8. Buttons with text take the text plus 16, plus the image width if any.
        // Drop-downs add 10 for the arrow.
        int width = scaled(6);
        if (!(item.button.style & tbstyle::Separator)) {
            const Size image = imageSizeOf(s, item);
            const int textWidth = item.text.empty() ? 0 : dc.textExtent(item.text).cx;
            width = item.text.empty() ? std::max(height, image.cx + scaled(8))
                    : image.cx > 0    ? image.cx + textWidth + scaled(16)
                                      : textWidth + scaled(16);
            // Only image-only buttons can shrink, down to their image plus 2.
            if (item.text.empty() && image.cx > 0)
                slack[i] = width - (image.cx + scaled(2));
            if (item.button.style & tbstyle::DropDown)
                width += scaled(10);
        }
        widths[i] = width;
        total += width;
    }
    // Excess is spread over buttons with slack in rounded-up equal shares, each capped by its
    // slack, and a second pass takes what is left. With 10 to lose and 3 givers, each gives up to
    // 4: 4, 4, 2. When slack runs out the row stays too wide.
    int excess = total - rowWidth(w, s);
    for (int pass = 0; excess > 0 && pass < 2; ++pass) {
        const auto givers = std::count_if(slack.begin(), slack.end(), [](int n) { return n > 0; });
        if (givers == 0)
            break;
        const int each = (excess + static_cast<int>(givers) - 1) / static_cast<int>(givers);
        for (std::size_t i = 0; i < widths.size() && excess > 0; ++i) {
            const int give = std::min({each, slack[i], excess});
            widths[i] -= give;
            slack[i] -= give;
            excess -= give;
        }
    }
    // Items sit edge to edge from x 0 at full bar height; hidden ones get an empty rectangle.
    int x = 0;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        ToolbarItem& item = s.items[i];
        if (item.button.state & tbstate::Hidden) {
            item.rect = {};
            continue;
        }
        item.rect = {x, 0, x + widths[i], height};
        x += widths[i];
    }
    const std::uint32_t style = styleOf(w);
    // The menu-bar toolbar, a top-level bar and one with NoResize keep their window where it is.
    if (s.followsScreen || !(style & style::Child) || (style & ccs::NoResize))
        return;
    const WindowHandle parent = getParent(w);
    const Rect area = clientRect(parent);
    // NoParentAlign keeps the bar's position and width and changes only its height.
    if (style & ccs::NoParentAlign) {
        const Rect now = windowRect(w);
        const Point origin = screenToClient(parent, {now.left, now.top});
        moveWindow(w, Rect::fromSize(origin.x, origin.y, now.width(), height));
        return;
    }
    // Otherwise the bar spans the parent's client width along its bottom or top edge.
    moveWindow(w, isBottom(w) ? Rect{area.left, area.bottom - height, area.right, area.bottom}
                              : Rect{area.left, area.top, area.right, area.top + height});
}

void insertToolbarItem(WindowHandle w, ToolbarState& s, std::size_t index, ToolbarItem item) {
    index = std::min(index, s.items.size());
    // The pressed index is shifted so it keeps naming the same button.
    if (s.pressed >= static_cast<int>(index))
        ++s.pressed;
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    layoutToolbar(w, s);
    invalidateRect(w, nullptr, true);
}

// The full-width strip menuBarHeight tall along the bottom of the screen.
Rect menuBarRect() noexcept {
    const Size screen = screenSize();
    return {0, screen.cy - menuBarHeight(), screen.cx, screen.cy};
}

WindowProc toolbarWindowProc() {
    return toolbarProc;
}

}  // namespace zavro::ui::detail
