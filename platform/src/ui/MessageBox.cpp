/*
 * Shows a message box as a dialog built from an in-memory template. messageBox packs the text,
 * flags and the button list for the box's type into a Request on its stack, passes its address to
 * dialogBoxIndirect and returns the id of the button that ended the dialog. boxProc keeps that
 * pointer in the dialog's user slot on InitDialog, creates the icon, text and button controls, and
 * sizes and centres the box. DrawItem and Command read the pointer back to paint the icon and to
 * decide which commands end the box.
 */
#include "platform/ui/MessageBox.h"

#include <vector>

#include "Metrics.h"
#include "platform/sys/SystemTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Static.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace {

// Child ids of the icon and text controls; DrawItem tells the icon apart by kIconId.
constexpr int kIconId = 0x7F10;
constexpr int kTextId = 0x7F11;

struct Request {
    WString text;
    std::uint32_t flags = 0;
    // Pairs of the id the box returns and the text of the button's label, in left-to-right order.
    std::vector<std::pair<int, sys::SystemText>> buttons;
};

// Any type not listed falls back to a single OK button.
std::vector<std::pair<int, sys::SystemText>> buttonsOf(std::uint32_t type) {
    using T = sys::SystemText;
    switch (type) {
        case mb::OkCancel:
            return {{id::Ok, T::Ok}, {id::Cancel, T::Cancel}};
        case mb::AbortRetryIgnore:
            return {{id::Abort, T::Abort}, {id::Retry, T::Retry}, {id::Ignore, T::Ignore}};
        case mb::YesNoCancel:
            return {{id::Yes, T::Yes}, {id::No, T::No}, {id::Cancel, T::Cancel}};
        case mb::YesNo:
            return {{id::Yes, T::Yes}, {id::No, T::No}};
        case mb::RetryCancel:
            return {{id::Retry, T::Retry}, {id::Cancel, T::Cancel}};
        default:
            return {{id::Ok, T::Ok}};
    }
}

// The icons are drawn: a round badge with a sign, in the colours the platform's icons use.
void drawIcon(DeviceContext& dc, const Rect& r, std::uint32_t icon) {
    // Hand is red, Exclamation yellow, and every other icon blue.
    const Color fill = icon == mb::IconHand          ? rgb(200, 30, 30)
                       : icon == mb::IconExclamation ? rgb(240, 190, 0)
                                                     : rgb(16, 82, 164);
    const char16_t* sign = icon == mb::IconHand          ? u"\u00D7"
                           : icon == mb::IconQuestion    ? u"?"
                           : icon == mb::IconExclamation ? u"!"
                                                         : u"i";
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::solid(fill));
    dc.ellipse(r);
    FontSpec spec = Font::system().spec();
    // Two thirds of the badge's height: a 24-pixel badge gives a height of -16.
    spec.height = -r.height() * 2 / 3;
    spec.weight = fw::Bold;
    dc.selectFont(Font(spec));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // Black on the yellow badge, white on the red and blue ones.
    dc.setTextColor(icon == mb::IconExclamation ? rgb(0, 0, 0) : rgb(255, 255, 255));
    Rect text = r;
    dc.drawText(sign, text, dt::Center | dt::VCenter | dt::SingleLine | dt::NoPrefix);
}

LResult boxProc(WindowHandle box, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    switch (message) {
        case msg::InitDialog: {
            auto* request = fromLParam<Request>(lParam);
            // Stored so that DrawItem and Command can find the request later.
            setWindowLong(box, wl::DialogUser, lParam);
            const int margin = scaled(8);
            const int gap = scaled(6);
            const Size screen = screenSize();
            // The box is as wide as the screen less 12 scaled pixels on each side, however short
            // the text.
            const int width = screen.cx - 2 * scaled(12);
            const std::uint32_t icon = request->flags & mb::IconMask;
            const int iconSize = icon ? scaled(24) : 0;
            const Font font = Font::system();
            // Width left for the text after the margins and the icon column; a height of 0 for
            // CalcRect to fill in.
            Rect textRect{0, 0, width - 2 * margin - (icon ? iconSize + gap : 0), 0};
            {
                // Measured with the real font on a 1x1 scratch bitmap: with CalcRect, drawText
                // sets textRect's height to that of the wrapped text and draws nothing.
                const Bitmap scratch = Bitmap::create(1, 1);
                DeviceContext dc(scratch);
                dc.selectFont(font);
                dc.drawText(request->text, textRect, dt::WordBreak | dt::CalcRect | dt::NoPrefix);
            }
            const int textLeft = margin + (icon ? iconSize + gap : 0);
            const int contentHeight = std::max(iconSize, textRect.height());
            const int buttonHeight = font.metrics().height + scaled(10);
            const int buttonWidth = scaled(60);
            if (icon)
                createWindow({staticctl::kClassName, u"",
                              style::Child | style::Visible | staticctl::style::OwnerDraw, 0,
                              Rect::fromSize(margin, margin, iconSize, iconSize), box, kIconId});
            const WindowHandle text = createWindow(
                {staticctl::kClassName, request->text,
                 style::Child | style::Visible | staticctl::style::NoPrefix, 0,
                 Rect::fromSize(textLeft, margin, width - textLeft - margin, textRect.height()),
                 box, kTextId});
            sendMessage(text, msg::SetFont, static_cast<WParam>(font.handle()));
            const int count = static_cast<int>(request->buttons.size());
            // Width of the button row, centred below: three 60-pixel buttons with gaps of 6 give
            // 192 before scaling.
            const int row = count * buttonWidth + (count - 1) * gap;
            const int top = margin + contentHeight + 2 * gap;
            // The default button's index comes from the DefMask bits shifted down by 8, so 1 picks
            // the second button. An index past the last button makes the first one the default.
            const unsigned defIndex = (request->flags & mb::DefMask) >> 8;
            WindowHandle focus = kNoWindow;
            for (int i = 0; i < count; ++i) {
                const bool isDefault = static_cast<unsigned>(i) == defIndex ||
                                       (defIndex >= static_cast<unsigned>(count) && i == 0);
                const WindowHandle b = createWindow(
                    {button::kClassName,
                     sys::systemText(request->buttons[static_cast<std::size_t>(i)].second),
                     style::Child | style::Visible | style::TabStop |
                         (isDefault ? button::style::DefPushButton : button::style::PushButton),
                     0,
                     Rect::fromSize((width - row) / 2 + i * (buttonWidth + gap), top, buttonWidth,
                                    buttonHeight),
                     box, request->buttons[static_cast<std::size_t>(i)].first});
                // The default button takes the focus and becomes the dialog's default id.
                if (isDefault) {
                    focus = b;
                    sendMessage(
                        box, dm::SetDefId,
                        static_cast<WParam>(request->buttons[static_cast<std::size_t>(i)].first));
                }
            }
            // Client height is margin, content, two gaps, the button row and a margin.
            const Rect client{0, 0, width, top + buttonHeight + margin};
            const Rect frame = windowRect(box);
            const Rect inner = clientRect(box);
            // The frame's extra size is the window rect less the client rect, so caption and
            // borders are added to the wanted client size.
            const int outerWidth = client.width() + frame.width() - inner.width();
            const int outerHeight = client.height() + frame.height() - inner.height();
            const Rect area = workArea();
            // Centred by the work area's width and height; the top is clamped at 0, so a box
            // taller than the area starts at the top.
            moveWindow(box, Rect::fromSize((area.width() - outerWidth) / 2,
                                           std::max(0, (area.height() - outerHeight) / 2),
                                           outerWidth, outerHeight));
            setFocus(focus);
            return 0;
        }
        case msg::DrawItem: {
            auto* record = fromLParam<DrawItemRecord>(lParam);
            const auto* request = fromLParam<Request>(getWindowLong(box, wl::DialogUser));
            // Only the icon is owner-drawn; the request check covers a DrawItem that comes before
            // InitDialog has stored the pointer.
            if (record->controlId == kIconId && request) {
                // An owner-drawn control paints all of itself: the corners around the badge too.
                record->dc->fillRect(record->rect, Brush::system(color::Static));
                drawIcon(*record->dc, record->rect, request->flags & mb::IconMask);
            }
            return 1;
        }
        case msg::Command: {
            const auto* request = fromLParam<Request>(getWindowLong(box, wl::DialogUser));
            int chosen = loWord(wParam);
            const auto has = [&](int id) {
                for (const auto& [buttonId, text] : request->buttons) {
                    if (buttonId == id)
                        return true;
                }
                return false;
            };
            // A Cancel command when the box has no Cancel button: a box with only OK treats it as
            // OK, and any other box ignores it, so a Yes/No box cannot be cancelled.
            if (chosen == id::Cancel && !has(id::Cancel)) {
                if (request->buttons.size() == 1 && has(id::Ok))
                    chosen = id::Ok;
                else
                    return 1;
            }
            // Only the ids of this box's own buttons end it; every other command is swallowed.
            if (has(chosen))
                endDialog(box, chosen);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace

int messageBox(WindowHandle owner, WStringView text, WStringView caption,
               std::uint32_t flags) noexcept {
    Request request{WString(text), flags, buttonsOf(flags & mb::TypeMask)};
    DialogTemplate t;
    t.style = style::Popup | style::Caption;
    // mb::Topmost becomes the dialog's topmost extended style.
    t.exStyle = (flags & mb::Topmost) ? exstyle::Topmost : 0;
    t.caption = WString(caption);
    t.rect = {0, 0, 100, 40};
    return static_cast<int>(dialogBoxIndirect(t, owner, boxProc, toLParam(&request)));
}

}  // namespace zavro::ui
