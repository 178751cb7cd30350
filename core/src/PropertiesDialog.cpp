/*
 * Shows a modal properties dialog for the given paths that can still be found.
 * showPropertiesDialog looks up each path once and hands the found data to the dialog by pointer,
 * and InitDialog moves that data into state the dialog owns. fill totals the sizes, recursing into
 * folders, and sets each attribute box to checked, unchecked or mixed. On OK, applyAttributes
 * writes back each item whose editable boxes changed its attributes; Cancel writes nothing.
 */
#include "PropertiesDialog.h"

#include <optional>
#include <vector>

#include "core/CoreStrings.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/shell/FileInfo.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/DateFormat.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

struct Item {
    WString path;
    // This is found when the dialog opens, and OK compares the new attributes against it rather
    // than against the disk.
    fs::FindData data;
};

// Every attribute the dialog shows, with its check box; System is shown, not changed.
struct AttributeBox {
    int control;
    std::uint32_t attribute;
    bool editable;
};
constexpr AttributeBox kAttributeBoxes[] = {
    {properties::ReadOnly, fs::attr::ReadOnly, true},
    {properties::Hidden, fs::attr::Hidden, true},
    {properties::Archive, fs::attr::Archive, true},
    {properties::System, fs::attr::System, false},
};

struct PropertiesState : ui::WindowState {
    std::vector<Item> items;
};

// Folders count with what they hold.
void addSize(const WString& path, const fs::FindData& data, std::uint64_t& bytes,
             std::uint64_t& files) {
    // A file adds its size and counts once; a folder adds only what it holds, not itself.
    if (!(data.attributes & fs::attr::Directory)) {
        bytes += data.size;
        ++files;
        return;
    }
    const auto listing = fs::FileFinder::list(path);
    // An unreadable folder adds nothing, and the walk has no depth limit.
    if (!listing)
        return;
    for (const fs::FindData& child : *listing)
        addSize(fs::joinPath(path, child.name), child, bytes, files);
}

WString sizeText(std::uint64_t bytes, std::uint64_t files, bool severalOrFolder) {
    // Three files of 1200 bytes in all give "1200 (3)"; one plain file gives "1200".
    WString text = text::format(u"%I64u", bytes);
    if (severalOrFolder)
        text += text::format(u" (%I64u)", files);
    return text;
}

void fill(ui::WindowHandle dialog, const std::vector<Item>& items) {
    using namespace properties;
    const bool one = items.size() == 1;
    // items is never empty here, because showPropertiesDialog returns before opening the dialog
    // when nothing was found.
    const Item& first = items.front();
    ui::setDialogItemText(
        dialog, Name, one ? fs::pathName(first.path) : support::loadText(strings::MultipleFiles));
    // With several items, the location and the in-ROM check below come from the first item only.
    ui::setDialogItemText(dialog, Location, fs::parentPath(first.path));
    ui::setDialogItemText(
        dialog, Type,
        one ? shellinfo::fileInfo(first.path, first.data.attributes).typeName : WString());
    std::uint64_t bytes = 0;
    std::uint64_t files = 0;
    for (const Item& item : items)
        addSize(item.path, item.data, bytes, files);
    const bool folder = first.data.attributes & fs::attr::Directory;
    ui::setDialogItemText(dialog, Size, sizeText(bytes, files, !one || folder));
    ui::setDialogItemText(dialog, Created,
                          one ? support::formatFileDateTime(first.data.creationTime) : WString());
    ui::setDialogItemText(dialog, Modified,
                          one ? support::formatFileDateTime(first.data.lastWriteTime) : WString());
    for (const AttributeBox& box : kAttributeBoxes) {
        std::size_t set = 0;
        for (const Item& item : items)
            set += (item.data.attributes & box.attribute) ? 1 : 0;
        // Mixed selections show the third state and are left as they are on OK.
        const unsigned check = set == 0              ? ui::button::kUnchecked
                               : set == items.size() ? ui::button::kChecked
                                                     : 2;
        ui::checkDialogButton(dialog, box.control, check);
        // The first item's InRom flag locks every box for the whole selection.
        const bool inRom = first.data.attributes & fs::attr::InRom;
        ui::enableWindow(ui::getDialogItem(dialog, box.control), box.editable && !inRom);
    }
}

void applyAttributes(ui::WindowHandle dialog, const std::vector<Item>& items) {
    for (const Item& item : items) {
        std::uint32_t attributes = item.data.attributes;
        for (const AttributeBox& box : kAttributeBoxes) {
            // A state above checked is the mixed one and leaves that attribute as it was. System
            // is not editable, so it is never changed here.
            const unsigned check = ui::isDialogButtonChecked(dialog, box.control);
            if (!box.editable || check > ui::button::kChecked)
                continue;
            attributes = check ? attributes | box.attribute : attributes & ~box.attribute;
        }
        // Only items whose attributes differ are written, and a failed write is ignored.
        if (attributes != item.data.attributes)
            (void)fs::setAttributes(item.path,
                                    attributes & (fs::attr::Stored | fs::attr::ReadOnly));
    }
}

ui::LResult propertiesProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        // This moves the caller's state in. The caller's copy stays alive, because the modal
        // dialogBox returns only when the dialog ends.
        auto state = std::make_unique<PropertiesState>(
            std::move(*reinterpret_cast<PropertiesState*>(lParam)));
        fill(dialog, state->items);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    const int control = static_cast<int>(wParam & 0xFFFF);
    if (control == ui::id::Ok) {
        // The state may be missing; then OK ends the dialog without writing anything.
        if (auto* state = ui::dialogStateOf<PropertiesState>(dialog))
            applyAttributes(dialog, state->items);
        ui::endDialog(dialog, ui::id::Ok);
        return 1;
    }
    if (control == ui::id::Cancel) {
        ui::endDialog(dialog, ui::id::Cancel);
        return 1;
    }
    return 0;
}

}  // namespace

void showPropertiesDialog(ui::WindowHandle owner, std::span<const WString> paths) {
    PropertiesState state;
    for (const WString& path : paths) {
        fs::FindData data;
        // Paths that can no longer be found are dropped without notice; if none are left, no
        // dialog opens.
        if (fs::FileFinder::findFirst(path, data))
            state.items.push_back({path, std::move(data)});
    }
    if (state.items.empty())
        return;
    ui::dialogBox(support::textModule(), kPropertiesTemplate, owner, &propertiesProc,
                  reinterpret_cast<ui::LParam>(&state));
}

}  // namespace zavro::core
