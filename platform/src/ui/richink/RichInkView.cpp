// The rich-ink control: reads the document it is given, lays it out for its width and draws the
// part in view.

#include "RichInkView.h"

#include <algorithm>

#include "../controls/ControlSupport.h"
#include "../controls/PixelScroll.h"
#include "RichTextLayout.h"
#include "platform/sys/Library.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichInk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::richink {

namespace {

// Width of each scroll bar before scaled() is applied; the same value is the height of the
// sideways bar along the bottom.
constexpr int kScrollBarWidth = 13;
// Blank space, in pixels and not scaled, left of the text; layOut takes it off the view width
// twice, and paint starts the text this far in.
constexpr int kMargin = 4;
// Pixels moved by one line step of either bar, used in both extent() and sidewaysExtent().
constexpr int kLineStep = 16;

// Where rich text begins inside a note ("{\rtf", without regard to case), or npos.
std::size_t richTextStart(std::string_view bytes) noexcept {
    constexpr std::string_view kMark = "{\\rtf";
    // Every "{\" is tried in turn, so a later "{\rtf" is still found when other groups come before
    // it.
    for (std::size_t at = bytes.find("{\\"); at != std::string_view::npos;
         at = bytes.find("{\\", at + 1)) {
        // substr clamps at the end of the data, so a "{\" with fewer than three bytes after it
        // gives a shorter word, which the size check rejects.
        const std::string_view word = bytes.substr(at + 2, 3);
        // OR-ing 0x20 lowers ASCII capitals, so "{\RTF" and "{\Rtf" match the lower-case "rtf"
        // that follows "{\" in kMark.
        if (word.size() == 3 && std::equal(word.begin(), word.end(), kMark.begin() + 2,
                                           [](char a, char b) { return (a | 0x20) == b; }))
            return at;
    }
    return std::string_view::npos;
}

// Per-window state of the control, installed at the create message and reached by every later
// message through stateOf. It owns the document, its layout for the current width, both child
// scroll bars and the scroll offsets in pixels.
class RichInkState final : public WindowState {
public:
    // The bars are created with an empty rectangle and without a visible style; only layOut places
    // them and shows or hides them.
    explicit RichInkState(WindowHandle window)
        : m_window(window),
          m_scrollBar(makeBar(window, scrollbar::style::Vertical)),
          m_sidewaysBar(makeBar(window, scrollbar::style::Horizontal)) {}

    // For an ink note, the rich text is looked for inside the bytes, and a note without any gets
    // titlePage() instead; any other format is read whole as rich text. The return value is always
    // the full byte count, however much of it was read.
    std::size_t streamIn(std::uint32_t format, std::span<const std::byte> bytes) {
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (format == format::InkNote) {
            const std::size_t start = richTextStart(data);
            m_document =
                start == std::string_view::npos ? titlePage() : text::rtf::read(data.substr(start));
        } else {
            m_document = text::rtf::read(data);
        }
        // A new document starts at its top-left, and layOut re-applies these offsets through
        // scrollTo and scrollSideways.
        m_top = 0;
        m_left = 0;
        layOut();
        return bytes.size();
    }

    // Lays the document out for the client's width, with room for the bars it needs: the
    // vertical one when it is taller than the view, the sideways one when unwrapped lines are
    // wider.
    void layOut() {
        const Rect client = clientRect(m_window);
        const int bar = scaled(kScrollBarWidth);
        // Laid out first with room for the vertical bar, which long documents need: short ones,
        // cheap to lay out, are laid out again when they turn out to fit without it.
        m_view = {client.width() - 2 * kMargin - bar, client.height()};
        m_layout.layOut(m_document, m_font.spec(), m_view.cx, m_wrap);
        bool vertical = m_layout.height() > m_view.cy;
        // Without the bar the text gets the bar's width back, 292 in the example, and is laid out
        // again for it.
        if (!vertical) {
            m_view.cx += bar;
            m_layout.layOut(m_document, m_font.spec(), m_view.cx, m_wrap);
            vertical = m_layout.height() > m_view.cy;
            // When the wider layout no longer fits, the narrower layout and the bar come back.
            if (vertical) {
                m_view.cx -= bar;
                m_layout.layOut(m_document, m_font.spec(), m_view.cx, m_wrap);
            }
        }
        // Wrapped text is laid out for m_view.cx, so only unwrapped text needs the sideways bar.
        const bool sideways = !m_wrap && m_layout.width() > m_view.cx;
        if (sideways) {
            // The sideways bar takes its height from the view, which can make the text taller than
            // what is left.
            m_view.cy -= bar;
            if (!vertical && m_layout.height() > m_view.cy) {
                vertical = true;
                // No new layout is needed here: without wrap, line breaks come only from the
                // document and do not depend on the width.
                m_view.cx -= bar;
            }
        }
        // The vertical bar runs down the right edge and stops above the sideways bar when both
        // show.
        moveWindow(m_scrollBar,
                   {client.right - bar, 0, client.right, client.bottom - (sideways ? bar : 0)});
        // The sideways bar runs along the bottom and stops short of the vertical bar when both
        // show.
        moveWindow(m_sidewaysBar,
                   {0, client.bottom - bar, client.right - (vertical ? bar : 0), client.bottom});
        showWindow(m_scrollBar, vertical ? sw::Show : sw::Hide);
        showWindow(m_sidewaysBar, sideways ? sw::Show : sw::Hide);
        // Both offsets go back through the bars so they fit the new sizes of the view and the
        // text.
        scrollTo(m_top);
        scrollSideways(m_left);
    }

    void scrollTo(int top) {
        // m_top takes the position that setBarExtent hands back for the bar, not the one asked
        // for.
        m_top = ui::detail::setBarExtent(m_scrollBar, extent(top));
        // The whole client is repainted, because every line moves when the view scrolls.
        invalidateRect(m_window, nullptr, true);
    }

    void scrollSideways(int left) {
        m_left = ui::detail::setBarExtent(m_sidewaysBar, sidewaysExtent(left));
        invalidateRect(m_window, nullptr, true);
    }

    void onScroll(std::uint16_t code) {
        // An empty result from scrolledPosition means the code moves nothing, so nothing is
        // redrawn.
        if (const auto top = ui::detail::scrolledPosition(code, extent(m_top), m_scrollBar))
            scrollTo(*top);
    }

    void onSidewaysScroll(std::uint16_t code) {
        if (const auto left =
                ui::detail::scrolledPosition(code, sidewaysExtent(m_left), m_sidewaysBar))
            scrollSideways(*left);
    }

    void onKey(std::uint32_t key) {
        // Keys that verticalScrollCode maps drive the vertical bar; Left and Right act as line
        // steps of the sideways bar, and other keys are ignored.
        if (const auto code = ui::detail::verticalScrollCode(key))
            onScroll(*code);
        else if (key == vk::Left || key == vk::Right)
            onSidewaysScroll(key == vk::Left ? scrollbar::sb::LineUp : scrollbar::sb::LineDown);
    }

    void paint() {
        PaintScope scope(m_window);
        DeviceContext& dc = scope.dc();
        // The whole paint rectangle is filled white here, which is why the erase-background
        // message does no work of its own.
        dc.fillSolidRect(scope.paintRect(), rgb(255, 255, 255));
        // Example: with m_top 40 and m_left 0, a line whose top is 40 is drawn at y 0 and its text
        // starts kMargin pixels in.
        m_layout.paint(dc, {kMargin - m_left, -m_top}, scope.paintRect());
    }

    LResult fontMessage(std::uint32_t message, WParam wParam, LParam lParam) {
        LResult result = 0;
        ui::detail::handleFontMessage(m_font, m_window, message, wParam, lParam, result);
        // A new font changes every measurement, so the text is laid out again; a get-font message
        // leaves the layout alone.
        if (message == ui::msg::SetFont)
            layOut();
        return result;
    }

    void setWrap(bool wrap) {
        m_wrap = wrap;
        layOut();
    }

    [[nodiscard]] const text::rtf::Document& document() const noexcept { return m_document; }
    [[nodiscard]] int documentHeight() const noexcept { return m_layout.height(); }

    // pageStyle and viewMode are only stored and handed back by their messages; layout and paint
    // do not read them.
    PageStyle pageStyle;
    std::uint32_t viewMode = view::Typing;

private:
    static WindowHandle makeBar(WindowHandle parent, std::uint32_t direction) {
        return createWindow({.className = scrollbar::kClassName,
                             .text = {},
                             .style = style::Child | direction,
                             .exStyle = 0,
                             .rect = {},
                             .parent = parent});
    }

    [[nodiscard]] ui::detail::PixelExtent extent(int position) const noexcept {
        // Position, page size (the view's height), total size (the layout's height) and line step,
        // for the vertical bar.
        return {position, m_view.cy, m_layout.height(), kLineStep};
    }

    [[nodiscard]] ui::detail::PixelExtent sidewaysExtent(int position) const noexcept {
        // With wrap the total width is 0, because wrapped lines never pass the view.
        return {position, m_view.cx, m_wrap ? 0 : m_layout.width(), kLineStep};
    }

    // A note without text: its title, in bold, on an empty page.
    [[nodiscard]] text::rtf::Document titlePage() const {
        text::rtf::Document page;
        const WString title = getWindowText(m_window);
        // An untitled window gives a document with no runs, which still lays out as one empty line
        // in the base font.
        if (!title.empty()) {
            text::rtf::CharFormat heading;
            heading.bold = true;
            page.runs.push_back({title, heading});
        }
        return page;
    }

    WindowHandle m_window;
    WindowHandle m_scrollBar;
    WindowHandle m_sidewaysBar;
    Size m_view;  // the part of the client the text shows in
    Font m_font;
    text::rtf::Document m_document;
    RichTextLayout m_layout;
    bool m_wrap = true;
    int m_top = 0;
    int m_left = 0;
};

LResult richInkProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    // The state exists from the create message on; messages before it, or to a window without
    // state, go to the default procedure.
    if (message == ui::msg::Create) {
        setWindowState(window, std::make_unique<RichInkState>(window));
        return 0;
    }
    auto* state = stateOf<RichInkState>(window);
    if (!state)
        return defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case msg::SetPageStyle:
            // A null lParam is ignored, but the message still reports 1.
            if (lParam)
                state->pageStyle = *reinterpret_cast<const PageStyle*>(lParam);
            return 1;
        case msg::GetPageStyle:
            if (lParam)
                *reinterpret_cast<PageStyle*>(lParam) = state->pageStyle;
            return 1;
        case msg::SetViewMode:
            state->viewMode = static_cast<std::uint32_t>(wParam);
            return 1;
        case msg::GetViewMode:
            return state->viewMode;
        case msg::SetWrapMode:
            state->setWrap(wParam != 0);
            return 1;
        case msg::StreamIn:
            // lParam points to a span over the bytes and wParam carries the format; without a span
            // nothing is read and 0 is returned.
            if (!lParam)
                return 0;
            return static_cast<LResult>(
                state->streamIn(static_cast<std::uint32_t>(wParam),
                                *reinterpret_cast<const std::span<const std::byte>*>(lParam)));
        case msg::GetDocumentHeight:
            return state->documentHeight();
        // The control keeps no undo history, so this message is answered without doing anything.
        case edit::msg::EmptyUndoBuffer:
            return 0;
        case ui::msg::SetFont:
        case ui::msg::GetFont:
            return state->fontMessage(message, wParam, lParam);
        case ui::msg::Size:
            state->layOut();
            return 0;
        case ui::msg::VScroll:
            // Only the low word of wParam, the scroll code, is used.
            state->onScroll(static_cast<std::uint16_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::HScroll:
            state->onSidewaysScroll(static_cast<std::uint16_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::KeyDown:
            state->onKey(static_cast<std::uint32_t>(wParam));
            return 0;
        case ui::msg::EraseBackground:
            // Returning 1 without erasing leaves all drawing to paint, which fills the area
            // itself.
            return 1;
        case ui::msg::Paint:
            state->paint();
            return 0;
        default:
            return defWindowProc(window, message, wParam, lParam);
    }
}

// The platform library's entry: registers the class for the program.
int initRichInkExport(void*) noexcept {
    // Reports 1 when the class is registered and 0 when it is not.
    return registerRichInkControl() ? 1 : 0;
}

}  // namespace

bool registerRichInkControl() noexcept {
    // A second registration is a no-op that still succeeds, so registering from the library entry
    // and from other callers does not clash.
    if (isClassRegistered(kClassName))
        return true;
    return registerClass({WString(kClassName), &richInkProc, 0, 0, std::nullopt});
}

const text::rtf::Document* documentOf(WindowHandle control) noexcept {
    // Null when the control carries no RichInkState; otherwise the pointer lasts as long as that
    // state does.
    const auto* state = stateOf<RichInkState>(control);
    return state != nullptr ? &state->document() : nullptr;
}

namespace detail {

void registerRichInkLibrary() {
    // The table is static, so its storage lasts as long as the program.
    static const sys::BuiltinExport kExports[] = {
        {"InitRichInkDLL", 0, reinterpret_cast<void*>(&initRichInkExport)},
    };
    sys::registerBuiltinLibrary(u"richink.dll", kExports);
}

}  // namespace detail

}  // namespace zavro::ui::richink
