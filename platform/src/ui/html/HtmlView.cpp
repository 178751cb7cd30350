// The HTML control: collects the text it is given, lays it out with litehtml when the text is
// complete, and draws the part in view; images come from the parent, links go to it.

#include "platform/ui/HtmlView.h"

#include <map>

#include "../controls/PixelScroll.h"
#include "HtmlContainer.h"
#include "HtmlStyles.h"
#include "platform/sys/Library.h"
#include "platform/text/Utf.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::htmlview {

namespace {

// Width of the vertical bar, and the width taken away from layout when the document needs the bar.
constexpr int kScrollBarWidth = 13;
// Posted to itself when images arrived: one new layout for all that came meanwhile.
constexpr std::uint32_t kLayOutAgain = 0x0400 + 200;
// Passed as the step in every PixelExtent this view builds.
constexpr int kLineStep = 16;

// Text that is not UTF-8 is read as Latin-1, byte for character.
std::string asUtf8(std::string_view bytes) {
    // Valid UTF-8 is kept as it is. Otherwise each byte becomes the code point of the same value;
    // e.g. byte 0xE9 becomes U+00E9, stored as two UTF-8 bytes.
    if (text::isValidUtf8(bytes))
        return std::string(bytes);
    WString wide;
    wide.reserve(bytes.size());
    for (unsigned char c : bytes)
        wide.push_back(c);
    return text::toUtf8(wide);
}

litehtml::context& sharedContext() {
    // Built on first use, so the master styles are parsed once and shared by every HTML view's
    // documents.
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(kMasterStyles);
        return made;
    }();
    return context;
}

class HtmlViewState final : public WindowState {
public:
    // The hooks capture this, so the state must not be copied or moved once made. The scroll bar
    // is created without a visible style, and layOut places and shows it.
    explicit HtmlViewState(WindowHandle window)
        : m_window(window),
          m_container(HtmlContainer::Hooks{
              [this](const std::string& source) { wantImage(source); },
              [this](const std::string& address) { notifyParent(notify::Hotspot, address, 0); }}) {
        m_scrollBar = createWindow({.className = scrollbar::kClassName,
                                    .text = {},
                                    .style = style::Child | scrollbar::style::Vertical,
                                    .exStyle = 0,
                                    .rect = {},
                                    .parent = window});
    }

    // Text only accumulates; nothing is parsed until endOfSource.
    void addText(std::string_view utf8) { m_source.append(utf8); }

    void endOfSource() {
        // The last document's cookies and cached images are dropped first, because parsing asks
        // for images again and gives them new cookies through wantImage. m_source is kept, so more
        // text followed by another EndOfSource re-parses everything.
        m_images.clear();
        m_container.clearImages();
        m_top = 0;
        m_document =
            litehtml::document::createFromString(m_source.c_str(), &m_container, &sharedContext());
        layOut();
    }

    void clear() {
        m_source.clear();
        m_document.reset();
        m_images.clear();
        m_container.clearImages();
        m_top = 0;
        layOut();
    }

    void setImage(std::uint32_t cookie, const Bitmap* bitmap) {
        const auto found = m_images.find(cookie);
        // Cookies from before the last endOfSource or clear are no longer in the map and are
        // ignored.
        if (found == m_images.end())
            return;
        // A null bitmap records the image as failed.
        m_container.setImage(found->second, bitmap ? *bitmap : Bitmap());
        // An image's size changes the layout around it; images may arrive while litehtml is
        // still at work, so the new layout waits for the queue.
        if (!m_layoutPosted)
            m_layoutPosted = postMessage(m_window, kLayOutAgain);
    }

    void layOutAgain() {
        // Cleared first, so images that arrive during this layout post a new one.
        m_layoutPosted = false;
        layOut();
    }

    // Lays the document out for the client's width, with room for the scroll bar when it is
    // taller than the view.
    void layOut() {
        const Rect client = clientRect(m_window);
        bool scrolling = false;
        if (m_document) {
            m_container.setViewSize(client.width(), client.height());
            // Rendered at full width to learn the height, then again narrower when a scroll bar is
            // needed, since the narrower width can change the height. E.g. a 300-pixel client with
            // a taller document renders at 300, then at 287.
            m_document->render(client.width());
            scrolling = m_document->height() > client.height();
            if (scrolling) {
                m_container.setViewSize(client.width() - kScrollBarWidth, client.height());
                m_document->render(client.width() - kScrollBarWidth);
            }
        }
        // The bar is placed even without a document, and is then hidden.
        moveWindow(m_scrollBar, {client.right - kScrollBarWidth, 0, client.right, client.bottom});
        showWindow(m_scrollBar, scrolling ? sw::Show : sw::Hide);
        // Re-applies the old top so that it fits the new height.
        scrollTo(m_top);
    }

    void scrollTo(int top) {
        // m_top becomes whatever setBarExtent returns for the requested top.
        m_top = ui::detail::setBarExtent(m_scrollBar, extent(top));
        invalidateRect(m_window, nullptr, true);
    }

    void onScroll(std::uint16_t code) {
        if (const auto top = ui::detail::scrolledPosition(code, extent(m_top), m_scrollBar))
            scrollTo(*top);
    }

    void onKey(std::uint32_t key) {
        if (const auto code = ui::detail::verticalScrollCode(key))
            onScroll(*code);
    }

    void onPen(bool down, Point point) {
        if (!m_document)
            return;
        litehtml::position::vector redraw;
        // litehtml gets document coordinates (scrolled by m_top) along with the client point. The
        // rectangles it lists in redraw are not used; the whole window is repainted instead.
        const int y = point.y + m_top;
        const bool changed = down
                                 ? m_document->on_lbutton_down(point.x, y, point.x, point.y, redraw)
                                 : m_document->on_lbutton_up(point.x, y, point.x, point.y, redraw);
        if (changed)
            invalidateRect(m_window, nullptr, false);
    }

    void paint() {
        PaintScope scope(m_window);
        DeviceContext& dc = scope.dc();
        // The background is filled white here because EraseBackground is answered without erasing.
        dc.fillSolidRect(scope.paintRect(), rgb(255, 255, 255));
        if (m_document)
            m_container.draw(*m_document, dc, m_top, scope.paintRect());
    }

    [[nodiscard]] int documentHeight() const { return m_document ? m_document->height() : 0; }

private:
    [[nodiscard]] ui::detail::PixelExtent extent(int position) const {
        return {position, clientRect(m_window).height(), documentHeight(), kLineStep};
    }

    void wantImage(const std::string& source) {
        // Cookies count up from 1, and each source gets one cookie per document because the
        // container asks only once per source.
        const std::uint32_t cookie = m_nextCookie++;
        m_images.emplace(cookie, source);
        notifyParent(notify::InlineImage, source, cookie);
    }

    void notifyParent(std::uint32_t code, const std::string& target, std::uint32_t cookie) {
        const WString wide = text::fromUtf8(target);
        Notification record;
        record.header = {m_window, static_cast<std::uintptr_t>(getWindowLong(m_window, wl::Id)),
                         code};
        // The record points into wide, which lives only until sendMessage returns; a parent that
        // keeps the target must copy it.
        record.target = wide.c_str();
        record.cookie = cookie;
        sendMessage(getParent(m_window), ui::msg::Notify, record.header.idFrom,
                    reinterpret_cast<LParam>(&record));
    }

    WindowHandle m_window;
    WindowHandle m_scrollBar{};
    HtmlContainer m_container;
    std::string m_source;
    litehtml::document::ptr m_document;
    std::map<std::uint32_t, std::string> m_images;  // cookie to source
    std::uint32_t m_nextCookie = 1;
    int m_top = 0;
    bool m_layoutPosted = false;
};

LResult htmlViewProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    // State exists from Create on; any message before it goes to the default procedure.
    if (message == ui::msg::Create) {
        setWindowState(window, std::make_unique<HtmlViewState>(window));
        return 0;
    }
    auto* state = stateOf<HtmlViewState>(window);
    if (!state)
        return defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case htmlview::msg::AddText:
            // Narrow text goes through asUtf8 and wide text is converted from UTF-16; a null
            // pointer is skipped but still answered with 1.
            if (lParam)
                state->addText(asUtf8(reinterpret_cast<const char*>(lParam)));
            return 1;
        case htmlview::msg::AddTextW:
            if (lParam)
                state->addText(text::toUtf8(reinterpret_cast<const char16_t*>(lParam)));
            return 1;
        case htmlview::msg::EndOfSource:
            state->endOfSource();
            return 1;
        case htmlview::msg::SetImage:
            state->setImage(static_cast<std::uint32_t>(wParam),
                            reinterpret_cast<const Bitmap*>(lParam));
            return 1;
        case htmlview::msg::ImageFail:
            state->setImage(static_cast<std::uint32_t>(wParam), nullptr);
            return 1;
        case kLayOutAgain:
            state->layOutAgain();
            return 0;
        case htmlview::msg::Clear:
            state->clear();
            return 1;
        case htmlview::msg::GetDocumentHeight:
            return state->documentHeight();
        case ui::msg::Size:
            state->layOut();
            return 0;
        case ui::msg::VScroll:
            state->onScroll(static_cast<std::uint16_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::KeyDown:
            state->onKey(static_cast<std::uint32_t>(wParam));
            return 0;
        case ui::msg::LButtonDown:
        case ui::msg::LButtonUp:
            state->onPen(message == ui::msg::LButtonDown, pointFromLParam(lParam));
            return 0;
        case ui::msg::EraseBackground:
            return 1;
        case ui::msg::Paint:
            state->paint();
            return 0;
        default:
            return defWindowProc(window, message, wParam, lParam);
    }
}

// The platform library's entry: registers the class for the program.
int initHtmlControlExport(void*) noexcept {
    return registerHtmlControl() ? 1 : 0;
}

}  // namespace

bool registerHtmlControl() noexcept {
    // An existing class counts as success, so repeated calls register nothing.
    if (isClassRegistered(kClassName))
        return true;
    return registerClass({WString(kClassName), &htmlViewProc, cs::DoubleClicks, 0, std::nullopt});
}

namespace detail {

void registerHtmlViewLibrary() {
    // Static, so the table outlives this call; the export named InitHTMLControl runs
    // initHtmlControlExport, which registers the class.
    static const sys::BuiltinExport kExports[] = {
        {"InitHTMLControl", 0, reinterpret_cast<void*>(&initHtmlControlExport)},
    };
    sys::registerBuiltinLibrary(u"htmlview.dll", kExports);
}

}  // namespace detail

}  // namespace zavro::ui::htmlview
