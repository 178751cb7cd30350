// The browse-for-folder dialog: the device (and the network) as the core's folder tree.
#include <array>
#include <memory>

#include "FileDialogCommon.h"
#include "core/CoreExports.h"
#include "core/ShellTreeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

namespace zavro::core {

namespace {

using namespace fileDialog;
namespace tv = ui::treeview;

// The tree view is released through its own Destroy, not deleted.
struct TreeDeleter {
    void operator()(ZShellTreeView* tree) const noexcept { tree->Destroy(); }
};

// checked may be null. When given, it carries the subfolder box's state in and, on OK, back out.
struct BrowseRequest {
    ZOpenFileName* record;
    int* checked;
};

struct BrowseState : ui::WindowState {
    BrowseRequest request{};
    std::unique_ptr<ZShellTreeView, TreeDeleter> tree;
    ui::WindowHandle treeWindow{};
};

// Returns false when no tree view can be had or attaching fails, and the dialog procedure then
// ends the dialog with 0. The state is handed to the dialog before the attach check, so the tree
// is destroyed with it in either case.
bool start(ui::WindowHandle dialog, const BrowseRequest& request) {
    ZOpenFileName& record = *request.record;
    auto owned = std::make_unique<BrowseState>();
    BrowseState& state = *owned;
    state.request = request;
    ZShellTreeView* tree = nullptr;
    ZShellGetTreeView(&tree);
    if (!tree)
        return false;
    state.tree.reset(tree);
    state.treeWindow = tree->Attach(ui::getDialogItem(dialog, control::BrowseTree));
    // `state` still refers to the object, now owned by the dialog.
    ui::setDialogState(dialog, std::move(owned));
    if (state.treeWindow == ui::kNoWindow)
        return false;
    tree->ShowArchives(record.flags & flag::ArchivesAsFolders, false);
    if ((record.flags & flag::ExtensionTable) && record.customData)
        ui::sendMessage(state.treeWindow, shellTree::msg::SetExtensionTable, 0, record.customData);

    const WString initial = record.file ? WString(record.file) : WString();
    // A lone "\\" counts as no initial path, so the device root is both selected and expanded.
    const bool hasInitial = !initial.empty() && initial != u"\\";
    Pidl* root = nullptr;
    tv::TreeItem rootNode = tv::kNoItem;
    // When there is an initial path, the root is only selected, because expanding is left to the
    // selection step below.
    if (ZShellGetSpecialFolderLocation(dialog, special::DeviceRoot, &root) == 0 && root)
        rootNode =
            tree->InsertRoot(root, hasInitial ? shellTree::SelectRoot
                                              : shellTree::SelectRoot | shellTree::ExpandRoot);
    Pidl* network = nullptr;
    // The network root is added unless NoNetwork is set, and it is never selected or expanded.
    if (!(record.flags & flag::NoNetwork) &&
        ZShellGetSpecialFolderLocation(dialog, special::NetworkFolder, &network) == 0 && network)
        tree->InsertRoot(network, 0);
    if (hasInitial) {
        // SelectPath gives 0 when the path is not found, and the Expand call then falls back to
        // the device root's node.
        const auto node = ui::sendMessage(state.treeWindow, shellTree::msg::SelectPath, 0,
                                          reinterpret_cast<ui::LParam>(initial.c_str()));
        // A folder that is not there leaves the device open instead.
        ui::sendMessage(state.treeWindow, tv::msg::Expand, tv::tve::Expand,
                        node ? node : static_cast<ui::LParam>(rootNode));
    }
    // The subfolder box appears only with SubfolderBox, and it is preset only when a checked
    // pointer was passed.
    const bool box = record.flags & flag::SubfolderBox;
    ui::showWindow(ui::getDialogItem(dialog, control::BrowseSubfolders),
                   box ? ui::sw::Show : ui::sw::Hide);
    if (box && request.checked)
        ui::checkDialogButton(dialog, control::BrowseSubfolders,
                              *request.checked ? ui::button::kChecked : ui::button::kUnchecked);
    finishStart(dialog, record);
    return true;
}

void layOut(ui::WindowHandle dialog) {
    // row is 14 dialog units in pixels. For 28 pixels, the offsets passed are 9 for the buttons,
    // 42 for the subfolder box and 70 for the tree.
    const int row = ui::dialogUnitsToPixels(dialog, {0, 0, 0, 14}).bottom;
    stretchControl(dialog, control::Heading);
    keepAtBottom(dialog, ui::id::Ok, row / 3);
    keepAtBottom(dialog, ui::id::Cancel, row / 3);
    keepAtBottom(dialog, control::BrowseSubfolders, row + row / 2);
    stretchControl(dialog, control::BrowseSubfolders);
    stretchControl(dialog, control::BrowseTree, 2 * row + row / 2);
}

void accept(ui::WindowHandle dialog, BrowseState& state) {
    const auto node = ui::sendMessage(state.treeWindow, tv::msg::GetNextItem, tv::tvgn::Caret, 0);
    // With no caret item or a failed GetPath, the dialog stays open and nothing is written.
    char16_t path[260] = {};
    if (!node ||
        !ui::sendMessage(state.treeWindow, shellTree::msg::GetPath, static_cast<ui::WParam>(node),
                         reinterpret_cast<ui::LParam>(path)))
        return;
    ZOpenFileName& record = *state.request.record;
    // The box is read back only when it was shown and a pointer exists to take its state.
    if (state.request.checked && (record.flags & flag::SubfolderBox))
        *state.request.checked =
            ui::isDialogButtonChecked(dialog, control::BrowseSubfolders) == ui::button::kChecked;
    // The dialog ends with 1 only when the path fits into the caller's record, and otherwise with
    // 0.
    ui::endDialog(dialog, writeSinglePath(record, path) ? 1 : 0);
}

ui::LResult browseProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        if (!start(dialog, *reinterpret_cast<const BrowseRequest*>(lParam)))
            ui::endDialog(dialog, 0);
        return 1;
    }
    BrowseState* state = ui::dialogStateOf<BrowseState>(dialog);
    if (!state)
        return 0;
    switch (message) {
        case ui::msg::Size:
            layOut(dialog);
            return 0;
        case ui::msg::Notify: {
            auto* header = reinterpret_cast<ui::NotifyHeader*>(lParam);
            ui::LResult result = 0;
            // Only the tree's own notifications are passed on. A handled one returns its result
            // through MessageResult, since the procedure's return value only says it was handled.
            if (header->from == state->treeWindow &&
                state->tree->OnNotify(control::BrowseTree, header, &result)) {
                ui::setWindowLong(dialog, ui::wl::MessageResult, result);
                return 1;
            }
            return 0;
        }
        case ui::msg::Command:
            if (ui::loWord(wParam) == ui::id::Ok) {
                accept(dialog, *state);
                return 1;
            }
            if (ui::loWord(wParam) == ui::id::Cancel) {
                ui::endDialog(dialog, 0);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace

}  // namespace zavro::core

// A null record gives 0, and so does any end of the dialog other than 1.
int ZShellBrowseForFolder(ZOpenFileName* record, int* checked) noexcept {
    using namespace zavro;
    if (!record)
        return 0;
    core::BrowseRequest request{record, checked};
    return core::fileDialog::runDialog(*record, core::fileDialog::kBrowseTemplate,
                                       &core::browseProc,
                                       reinterpret_cast<ui::LParam>(&request)) == 1
               ? 1
               : 0;
}

namespace zavro::core::fileDialog {

bool browseIntoField(ui::WindowHandle dialog, int field) noexcept {
    // Any exception from the string or dialog work becomes false, which keeps the noexcept
    // promise.
    try {
        const WString start = ui::getDialogItemText(dialog, field);
        // The chosen path is written straight into this buffer through record.file, limited by
        // maxFile. A null checked keeps the subfolder box unused.
        std::array<char16_t, 260> chosen{};  // a device path at most
        ZOpenFileName record;
        record.owner = dialog;
        record.file = chosen.data();
        record.maxFile = static_cast<std::uint32_t>(chosen.size());
        record.initialDir = start.c_str();
        if (ZShellBrowseForFolder(&record, nullptr) != 1)
            return false;
        ui::setDialogItemText(dialog, field, chosen.data());
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace zavro::core::fileDialog
