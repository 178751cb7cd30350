/*
 * runFolderMenu rebuilds and tracks a pop-up menu on each pass, until an answer comes or the menu
 * is dismissed. Each entry's icon and text live in a MenuEntry held in a deque, and the menu item
 * carries that entry's address as item data. measureMenuEntry and drawMenuEntry read the entry
 * back when the bar relays the owner-draw messages.
 */
#include <algorithm>
#include <deque>

#include "FolderBarState.h"
#include "core/CoreStrings.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menu.h"
#include "support/Texts.h"

// The path-mode pop-up menu: every folder, the documents folder's subfolders nine at a time, and
// the optional entries below a separator. Entries are owner-drawn with an icon of the bar's strip.
namespace zavro::core {

namespace {

namespace fb = folderBar;

constexpr std::size_t kPage = 9;
constexpr int kIconGap = 4;

// Folder entries use IdFirstFolder plus the folder's index in the full sorted list, so an id leads
// straight back to its name on any page.
enum : std::uint32_t {
    IdAllFolders = 1,
    IdMoreFolders = 2,
    IdAddRemove = 3,
    IdDeviceFolders = 4,
    IdFirstFolder = 100,
};

// What each owner-drawn entry shows; the menu's item data points here while it is tracked.
struct MenuEntry {
    int icon = 0;
    WString text;
};

// Lists the directories directly inside folder, sorted ignoring case; a failed search gives an
// empty list.
std::vector<WString> subfoldersOf(const WString& folder) {
    std::vector<WString> names;
    fs::FindData found;
    auto search = fs::FileFinder::findFirst(folder + u"\\*", found);
    for (bool more = search != nullptr; more; more = search->findNext(found)) {
        if (found.attributes & fs::attr::Directory)
            names.push_back(found.name);
    }
    std::sort(names.begin(), names.end(),
              [](const WString& a, const WString& b) { return text::compareNoCase(a, b) < 0; });
    return names;
}

WStringView lastComponent(WStringView path) noexcept {
    const std::size_t slash = path.rfind(u'\\');
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

// A deque keeps earlier entries in place as new ones are appended. The item-data pointers given to
// the menu therefore stay valid until entries goes out of scope after tracking.
void append(ui::MenuHandle menu, std::deque<MenuEntry>& entries, std::uint32_t id, int icon,
            WString text, bool checked = false) {
    entries.push_back({icon, std::move(text)});
    ui::appendMenu(menu, ui::mf::OwnerDraw | (checked ? ui::mf::Checked : 0u), id,
                   entries.back().text);
    ui::setMenuItemData(menu, id, ui::mf::ByCommand,
                        reinterpret_cast<std::uintptr_t>(&entries.back()));
}

}  // namespace

MenuResult runFolderMenu(ui::WindowHandle bar, const FolderBarState& state) {
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(bar, ui::wl::Style));
    const WString documents = documentsFolder();
    const std::vector<WString> folders = subfoldersOf(documents);
    // The checked entry is the subfolder whose name matches the path's last component, ignoring
    // case; in all-folders mode an empty name is compared instead.
    const WStringView current = state.allFolders ? WStringView() : lastComponent(state.path);
    std::size_t first = 0;
    for (;;) {
        std::deque<MenuEntry> entries;
        const ui::MenuHandle menu = ui::createPopupMenu();
        append(menu, entries, IdAllFolders, pidl::icon::DeviceRoot,
               support::loadText((style & fb::style::NoneEntry) ? strings::NoFolders
                                                                : strings::AllFolders));
        // With 20 folders, the pages show indexes 0 to 8, 9 to 17 and 18 to 19; the More folders
        // entry appears only when there are more than nine.
        const std::size_t end = std::min(first + kPage, folders.size());
        for (std::size_t i = first; i < end; ++i) {
            append(menu, entries, IdFirstFolder + static_cast<std::uint32_t>(i), pidl::icon::Folder,
                   folders[i], text::equalsNoCase(folders[i], current));
        }
        if (folders.size() > kPage) {
            append(menu, entries, IdMoreFolders, pidl::icon::OpenFolder,
                   support::loadText(strings::MoreFolders));
        }
        if (style & (fb::style::AddRemoveEntry | fb::style::DeviceEntry))
            ui::appendMenu(menu, ui::mf::Separator, 0);
        if (style & fb::style::AddRemoveEntry) {
            append(menu, entries, IdAddRemove, pidl::icon::Folder,
                   support::loadText(strings::AddRemoveFolders));
        }
        if (style & fb::style::DeviceEntry) {
            append(menu, entries, IdDeviceFolders, pidl::icon::DeviceRoot,
                   support::loadText(strings::DeviceFolders));
        }
        // The menu opens at the bar's bottom-left corner, in screen coordinates.
        const ui::Point at = ui::clientToScreen(bar, {0, ui::clientRect(bar).bottom});
        // ReturnCmd makes the chosen id the return value, or 0 when the menu is dismissed; 0 and
        // any id not handled below give the default Nothing answer.
        const int chosen = ui::trackPopupMenu(menu, ui::tpm::ReturnCmd, at, bar);
        ui::destroyMenu(menu);
        switch (chosen) {
            case IdAllFolders:
                return {MenuAnswer::AllFolders, {}};
            case IdMoreFolders:
                // Nine further on, and from the start again after the last page.
                first += kPage;
                if (first >= folders.size())
                    first = 0;
                continue;
            case IdDeviceFolders:
                return {MenuAnswer::DeviceFolders, {}};
            default:
                break;
        }
        // The id is checked against the list before indexing, and the answer is the folder's full
        // path under documents.
        if (chosen >= static_cast<int>(IdFirstFolder) &&
            static_cast<std::size_t>(chosen - IdFirstFolder) < folders.size()) {
            return {MenuAnswer::Folder, documents + u"\\" + folders[chosen - IdFirstFolder]};
        }
        return {};
    }
}

// Width is a 16-pixel icon, the gap and the text measured in the system font on a scratch 1-by-1
// bitmap, so 60 pixels of text give 80. Height is raised to at least 18 but never lowered.
void measureMenuEntry(ui::MeasureItemRecord& record) noexcept {
    const auto* entry = reinterpret_cast<const MenuEntry*>(record.itemData);
    if (!entry)
        return;
    const ui::Bitmap scratch = ui::Bitmap::create(1, 1);
    ui::DeviceContext dc(scratch);
    dc.selectFont(ui::Font::system());
    const ui::Size text = dc.textExtent(entry->text);
    record.itemWidth = static_cast<std::uint32_t>(16 + kIconGap + text.cx);
    record.itemHeight = std::max<std::uint32_t>(record.itemHeight, 16 + 2);
}

void drawMenuEntry(const FolderBarState& state, const ui::DrawItemRecord& record) noexcept {
    const auto* entry = reinterpret_cast<const MenuEntry*>(record.itemData);
    // Entries without item data or a device context are skipped. Without an image list the text
    // starts one gap from the left; with one, it starts after the icon and a second gap.
    if (!entry || !record.dc)
        return;
    ui::DeviceContext& dc = *record.dc;
    const bool hot = record.itemState & ui::ods::Selected;
    dc.fillSolidRect(record.rect, ui::sysColor(hot ? ui::color::Highlight : ui::color::Menu));
    int x = record.rect.left + kIconGap;
    if (state.images.valid()) {
        const int size = state.images.imageSize().cy;
        state.images.draw(dc, entry->icon, {x, record.rect.top + (record.rect.height() - size) / 2},
                          hot ? ui::ild::Selected : ui::ild::Normal);
        x += size + kIconGap;
    }
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    dc.setTextColor(ui::sysColor(hot ? ui::color::HighlightText : ui::color::MenuText));
    dc.selectFont(ui::Font::system());
    ui::Rect textRect{x, record.rect.top, record.rect.right, record.rect.bottom};
    dc.drawText(entry->text, textRect, ui::dt::SingleLine | ui::dt::VCenter | ui::dt::NoPrefix);
    // The current folder's entry is framed.
    if (record.itemState & ui::ods::Checked)
        dc.frameRect(record.rect.inflate(-1, -1), ui::Brush::system(ui::color::WindowText));
}

}  // namespace zavro::core
