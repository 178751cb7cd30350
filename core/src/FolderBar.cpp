/*
 * Keeps one FolderBarState per bar window, made on the create message and found through
 * ui::stateOf for every later message. Setting text or an item fills the state's path, type, icon
 * and name, and paint draws from those fields alone. A tap runs drop, which in path mode shows the
 * folder menu first and in item mode goes straight to the drop-down tree, then reports to the
 * parent. The ItemMode style bit is read afresh at each use and decides the icon strip, the
 * drop-down and how a path's icon is found.
 */
#include <algorithm>
#include <array>
#include <memory>

#include "FolderBarState.h"
#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "core/ImageLists.h"
#include "core/ShellFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/WindowClass.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

// The folder bar window: its state, the parent's messages, painting, and what a tap opens.
namespace zavro::core {

namespace {

namespace fb = folderBar;

// Path limits count the terminating null, and limited keeps one fewer, so paths keep at most 259
// characters and names 63.
constexpr std::size_t kMaxPath = 260;
constexpr std::size_t kMaxName = 64;
constexpr int kSmallIcon = 16;
constexpr int kNoNamespaceIcon = 9;
// The strips of path mode.
constexpr std::uint32_t kPathStripSmall = 4016;
constexpr std::uint32_t kPathStripLarge = 4021;

WStringView lastComponent(WStringView path) noexcept {
    const std::size_t slash = path.rfind(u'\\');
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

WString limited(WStringView text, std::size_t size) {
    return WString(text.substr(0, size - 1));
}

bool itemMode(ui::WindowHandle bar) noexcept {
    return static_cast<std::uint32_t>(ui::getWindowLong(bar, ui::wl::Style)) & fb::style::ItemMode;
}

// The command's wParam packs the bar's control id with the code, and its lParam is the bar's own
// handle.
void tellParent(ui::WindowHandle bar, std::uint16_t code) noexcept {
    ui::sendMessage(ui::getParent(bar), ui::msg::Command,
                    ui::makeWParam(static_cast<unsigned>(ui::getControlId(bar)), code),
                    static_cast<ui::LParam>(bar));
}

// With kSmallIcon at 16, the small strip and 16-pixel images are chosen: the core strip in item
// mode, the path strip otherwise.
void buildImages(ui::WindowHandle bar, FolderBarState& state) {
    const bool small = kSmallIcon < 32;
    const int size = small ? kSmallIcon : 32;
    ui::ImageList list = itemMode(bar)
                             ? stripList(small ? iconStrip::CoreSmall : iconStrip::CoreLarge, size)
                             : stripList(small ? kPathStripSmall : kPathStripLarge, size);
    // Rows are read up to the first one whose used flag is clear. Each row's icon field comes in
    // holding a bitmap pointer and leaves holding that bitmap's index in the new list, or -1 for a
    // null pointer.
    for (auto* row = state.extensions; row && row->used; ++row) {
        const auto* image = reinterpret_cast<const ui::Bitmap*>(row->icon);
        row->icon = image ? list.add(*image) : -1;
    }
    state.images = std::move(list);
}

// The icon and name of a file-system path.
void lookOfFileSystemPath(FolderBarState& state) {
    // Checks run in order and the first match wins; a path that matches none keeps whatever icon
    // the state already held.
    const WString& path = state.path;
    if (path == u"\\") {
        state.icon = pidl::icon::DeviceRoot;
        state.name = limited(support::loadText(strings::MyDevice), kMaxName);
        return;
    }
    state.name = limited(lastComponent(path), kMaxName);
    const WString& network = support::networkFolderPath();
    if (text::equalsNoCase(path, network)) {
        state.icon = pidl::icon::Network;
        state.name = limited(support::loadText(strings::MyNetwork), kMaxName);
        return;
    }
    // One level below the network folder is a computer. If the network folder is N, then N\srv
    // qualifies and keeps the name srv, while N\srv\share falls through to the attribute checks.
    if (text::startsWithNoCase(path, network + u"\\") &&
        WStringView(path).substr(network.size() + 1).find(u'\\') == WStringView::npos) {
        state.icon = pidl::icon::Computer;
        return;
    }
    const auto attributes = fs::getAttributes(path);
    if (!attributes)
        return;
    // The temporary attribute is tested before the directory bit, so such a folder gets the
    // storage-card icon.
    if (*attributes & fs::attr::Temporary) {
        state.icon = pidl::icon::StorageCard;
        return;
    }
    if (*attributes & fs::attr::Directory)
        return;
    const WStringView name = lastComponent(path);
    // The last dot of the last component is used, so report.tar.gz looks up gz; a name without a
    // dot keeps its icon.
    const std::size_t dot = name.rfind(u'.');
    if (dot == WStringView::npos)
        return;
    const WStringView extension = name.substr(dot + 1);
    for (const auto* row = state.extensions; row && row->used; ++row) {
        if (text::equalsNoCase(extension, row->extension)) {
            state.icon = static_cast<int>(row->icon);
            return;
        }
    }
}

// Every change of path goes through here. It drops the cached item so that GetItem builds a new
// one from the new path, and it leaves all-folders mode.
void takePath(FolderBarState& state, WStringView path) {
    state.path = limited(path, kMaxPath);
    state.item.reset();
    state.allFolders = false;
}

void resetToDocuments(FolderBarState& state) {
    takePath(state, documentsFolder());
    state.type = pidl::FileSystem;
    state.icon = pidl::icon::OpenFolder;
    state.name = limited(lastComponent(state.path), kMaxName);
}

void setText(ui::WindowHandle bar, FolderBarState& state, std::uint16_t type, WStringView path) {
    // Path mode ignores the type argument, and both of its branches store a file-system path with
    // the open-folder icon.
    if (!itemMode(bar)) {
        // A relative path, even an empty one, is taken unchecked; an absolute path is taken only
        // when its attributes can be read, and otherwise the bar falls back to documents.
        const bool relative = path.empty() || path.front() != u'\\';
        if (relative || fs::getAttributes(path)) {
            takePath(state, path);
            state.type = pidl::FileSystem;
            state.icon = pidl::icon::OpenFolder;
            state.name = limited(lastComponent(path), kMaxName);
        } else {
            resetToDocuments(state);
        }
        return;
    }
    takePath(state, path);
    state.type = type;
    if (type == fb::kNoNamespace) {
        state.icon = kNoNamespaceIcon;
        state.name = limited(lastComponent(path), kMaxName);
        return;
    }
    // Type 0 with an absolute path counts as file system and gets its icon from
    // lookOfFileSystemPath. Other namespaces change only the name and keep the previous icon.
    if (type == 0 && !path.empty() && path.front() == u'\\')
        state.type = pidl::FileSystem;
    if ((state.type & pidl::NamespaceMask) == pidl::FileSystem)
        lookOfFileSystemPath(state);
    else
        state.name = limited(lastComponent(path), kMaxName);
}

// A null item, or one without a folder, leaves the state unchanged. The item itself is not kept:
// takePath resets the cache.
void setItem(ui::WindowHandle bar, FolderBarState& state, const Pidl* item) {
    if (!item || !item->folder)
        return;
    std::array<char16_t, kMaxPath> buffer{};
    const char16_t* path =
        item->folder->GetItemText(item, shell::itemText::FullPath, buffer.data(), kMaxPath);
    takePath(state, path ? path : u"");
    state.type = item->kind & pidl::NamespaceMask;
    // An item without a parent shows the name its folder reports, empty on a null reply; deeper
    // items show their path's last component.
    if (!item->parent) {
        std::array<char16_t, kMaxName> name{};
        const char16_t* display = item->folder->GetItemText(
            item, shell::itemText::NameWithExtension, name.data(), kMaxName);
        state.name = display ? WString(display) : WString();
    } else {
        state.name = limited(lastComponent(state.path), kMaxName);
    }
    if (!itemMode(bar)) {
        state.icon = pidl::icon::OpenFolder;
        return;
    }
    int icon = 0;
    // The icon comes from the folder's standard icon index, and index 1 is used when the call
    // returns nonzero.
    state.icon = item->folder->GetIconIndex(item, shell::which::Standard, &icon) == 0 ? icon : 1;
}

// While one drop-down is tracked, this flag makes a second tap or Drop message return at once.
void drop(ui::WindowHandle bar, FolderBarState& state) {
    if (state.dropped)
        return;
    state.dropped = true;
    // The parent hears DroppedDown before any menu or tree shows, and exactly one of Changed or
    // ClosedUnchanged afterwards.
    tellParent(bar, fb::notify::DroppedDown);
    // The images are built here as well because the menu's owner-drawn entries draw from
    // state.images.
    if (!state.images.valid())
        buildImages(bar, state);
    bool changed = false;
    bool tree = itemMode(bar);
    if (!tree) {
        const MenuResult result = runFolderMenu(bar, state);
        switch (result.answer) {
            case MenuAnswer::AllFolders:
                takePath(state, u"");
                state.allFolders = true;
                state.name = limited(support::loadText(strings::AllFolders), kMaxName);
                changed = true;
                break;
            case MenuAnswer::Folder:
                setText(bar, state, pidl::FileSystem, result.path);
                changed = true;
                break;
            case MenuAnswer::DeviceFolders:
                tree = true;
                break;
            case MenuAnswer::Nothing:
                break;
        }
    }
    if (tree) {
        // The tree starts at documents when the bar has no path or is in all-folders mode, and at
        // the current path otherwise.
        const bool fromDocuments = state.path.empty() || state.allFolders;
        const WString start = fromDocuments ? documentsFolder() : state.path;
        if (const auto choice = runDropTree(bar, state, start)) {
            // setText fills the path and name. The chosen type then overrides the file-system type
            // that path mode writes, and in item mode the tree's icon replaces the one setText
            // derived.
            setText(bar, state, choice->type, choice->path);
            state.type = choice->type;
            if (itemMode(bar))
                state.icon = choice->icon;
            changed = true;
        }
    }
    // The flag is cleared before notifying, so a Drop sent from the parent's handler opens a new
    // drop-down.
    state.dropped = false;
    tellParent(bar, changed ? fb::notify::Changed : fb::notify::ClosedUnchanged);
    ui::invalidateRect(bar, nullptr, true);
}

void paint(ui::WindowHandle bar, FolderBarState& state) {
    ui::PaintScope paint(bar);
    ui::DeviceContext& dc = paint.dc();
    const ui::Rect area = ui::clientRect(bar);
    dc.fillSolidRect(area, ui::sysColor(ui::color::Window));
    if (!state.images.valid())
        buildImages(bar, state);
    const int size = state.images.imageSize().cy;
    // The icon sits 2 pixels from the left, centred vertically. The name runs from 6 pixels past
    // the icon to the arrow square, whose width is the client height, and is cut with an ellipsis.
    state.images.draw(dc, state.icon, {2, (area.height() - size) / 2});
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    dc.setTextColor(ui::sysColor(ui::color::WindowText));
    const int arrow = area.height();
    ui::Rect textRect{size + 6, 0, area.right - arrow, area.bottom};
    dc.drawText(state.name, textRect,
                ui::dt::SingleLine | ui::dt::VCenter | ui::dt::NoPrefix | ui::dt::EndEllipsis);
    // The drop-down arrow: a small triangle in a square at the right end.
    const int cx = area.right - arrow / 2;
    const int cy = area.height() / 2;
    // For a 24-pixel-high bar: arrow is 24, half is max(2, 4) = 4, cx is right - 12 and cy is 12.
    // That gives the points (cx-4, 10), (cx+4, 10) and (cx, 14), a triangle pointing down.
    const int half = std::max(2, arrow / 6);
    const ui::Point triangle[] = {
        {cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2}};
    dc.selectBrush(ui::Brush::system(ui::color::WindowText));
    dc.polygon(triangle);
}

ui::LResult barProc(ui::WindowHandle bar, std::uint32_t message, ui::WParam wParam,
                    ui::LParam lParam) noexcept {
    if (message == ui::msg::Create) {
        auto state = std::make_unique<FolderBarState>();
        resetToDocuments(*state);
        ui::setWindowState(bar, std::move(state));
        return 0;
    }
    auto* state = ui::stateOf<FolderBarState>(bar);
    // Messages that arrive before the create message has stored the state go to the default
    // procedure.
    if (!state)
        return ui::defWindowProc(bar, message, wParam, lParam);
    switch (message) {
        case ui::msg::SetText:
            // wParam carries the type and lParam the text, and a null text counts as empty.
            setText(bar, *state, static_cast<std::uint16_t>(wParam),
                    lParam ? WStringView(reinterpret_cast<const char16_t*>(lParam)) : u"");
            ui::invalidateRect(bar, nullptr, true);
            return 1;
        // Copies the path, not the shown name, truncated to wParam - 1 characters plus a null. A
        // 10-character path with wParam 5 copies 4 characters and returns 4.
        case ui::msg::GetText: {
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            const std::size_t count = std::min<std::size_t>(state->path.size(), wParam - 1);
            std::copy_n(state->path.data(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<ui::LResult>(count);
        }
        case ui::msg::GetTextLength:
            return static_cast<ui::LResult>(state->path.size());
        case fb::msg::SetExtensionTable:
            // The bar keeps the caller's table pointer and rewrites the rows' icon fields in
            // place.
            state->extensions = reinterpret_cast<fb::ExtensionIconRow*>(lParam);
            buildImages(bar, *state);
            return 0;
        case fb::msg::SetImageList: {
            // Each image is copied into a list of the bar's own, so the caller keeps its list; an
            // invalid handle stores a default-constructed list.
            const ui::ImageList given =
                ui::ImageList::fromHandle(static_cast<ui::ImageListHandle>(lParam));
            ui::ImageList copy;
            if (given.valid()) {
                copy = ui::ImageList::create(given.imageSize());
                for (int i = 0; i < given.count(); ++i)
                    copy.add(given.image(i));
            }
            state->images = std::move(copy);
            return 0;
        }
        case fb::msg::GetItem: {
            auto** out = reinterpret_cast<Pidl**>(lParam);
            // Works only in item mode with an out pointer. The item is built from the path on
            // first request and cached until the path changes, the bar keeps ownership, and the
            // result is 1 when there is an item.
            if (!out || !itemMode(bar))
                return 0;
            *out = nullptr;
            if (!state->item && !state->path.empty()) {
                Pidl* item = nullptr;
                if (ZShellCreateFilePidl(state->path.c_str(), &item) == 0)
                    state->item.reset(item);
            }
            *out = state->item.get();
            return state->item ? 1 : 0;
        }
        case fb::msg::SetLabel:
            if (lParam)
                state->name = limited(reinterpret_cast<const char16_t*>(lParam), kMaxPath);
            ui::invalidateRect(bar, nullptr, true);
            return 1;
        case fb::msg::SetItem:
            setItem(bar, *state, reinterpret_cast<const Pidl*>(lParam));
            ui::invalidateRect(bar, nullptr, true);
            return 0;
        case fb::msg::Reset:
            if (!itemMode(bar)) {
                resetToDocuments(*state);
                ui::invalidateRect(bar, nullptr, true);
            }
            return 0;
        case fb::msg::IsAllFolders:
            return state->allFolders ? 1 : 0;
        case fb::msg::SetDropHeight:
            // A height of zero or less lets the drop-down tree reach the work area's bottom.
            state->dropHeight = static_cast<int>(static_cast<std::intptr_t>(wParam));
            return 0;
        case fb::msg::GetType:
            return state->type;
        case fb::msg::Drop:
        case ui::msg::LButtonDown:
            drop(bar, *state);
            return 0;
        case ui::msg::MeasureItem:
            // The path-mode menu is tracked with the bar as its owner, so its entries' measure and
            // draw messages arrive here.
            measureMenuEntry(*reinterpret_cast<ui::MeasureItemRecord*>(lParam));
            return 1;
        case ui::msg::DrawItem:
            drawMenuEntry(*state, *reinterpret_cast<const ui::DrawItemRecord*>(lParam));
            return 1;
        case ui::msg::Paint:
            paint(bar, *state);
            return 0;
        default:
            break;
    }
    return ui::defWindowProc(bar, message, wParam, lParam);
}

// The class lives as long as the library: registered when it is loaded, gone when it is unloaded.
struct ClassRegistration {
    ClassRegistration() {
        // Registers the bar's class and then the drop-down's; the destructor undoes them in
        // reverse order.
        ui::registerClass({WString(fb::kClassName), &barProc, 0, 0, {}});
        registerDropTreeClass();
    }
    ~ClassRegistration() {
        unregisterDropTreeClass();
        ui::unregisterClass(fb::kClassName);
    }
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;
};
const ClassRegistration g_registration;

}  // namespace

WString documentsFolder() {
    // Falls back to \My Documents when the special folder cannot be resolved.
    return support::getSpecialFolderPath(support::folder::Personal).value_or(u"\\My Documents");
}

}  // namespace zavro::core
