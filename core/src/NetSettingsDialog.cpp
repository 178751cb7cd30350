/*
 * Runs the modal dialog that edits the scan settings: a list of subnets and an auto-detect flag.
 * On InitDialog the settings are loaded into a SettingsState that the dialog then holds, and every
 * later message works on that copy. The list view is rebuilt from the subnet vector after each
 * change, so row numbers always match vector indexes. Add and Remove change only the in-memory
 * copy; OK copies the check box into it and saves, while Cancel drops it unsaved.
 */
#include "NetSettingsDialog.h"

#include <memory>

#include "NetSettings.h"
#include "core/CoreStrings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace lv = ui::listview;
using namespace netSettings;
using netscan::Subnet;

// Put into the Mask edit at start, and again whenever that edit loses focus while empty, so the
// user can type just an address.
constexpr WStringView kDefaultMask = u"255.255.255.0";
constexpr int kColumnWidth = 110;

// Per-dialog data attached with setDialogState: the working copy of the settings that Add, Remove
// and OK act on.
struct SettingsState final : ui::WindowState {
    netscan::NetSettings settings;
};

// Inserts a report column at `index`; `text` is held in a local so the pointer stored in the
// column stays valid while the message is sent.
void addColumn(ui::WindowHandle list, int index, std::uint32_t title) {
    WString text = support::loadText(title);
    lv::Column column;
    column.mask = lv::lvcf::Text | lv::lvcf::Width | lv::lvcf::Format;
    column.width = ui::scaled(kColumnWidth);
    column.text = text.data();
    ui::sendMessage(list, lv::msg::InsertColumn, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(&column));
}

// Sets the text of one subitem (column) of an existing row; taking `text` by value keeps its
// buffer alive for the duration of the send.
void setText(ui::WindowHandle list, int row, int subItem, WString text) {
    lv::Item item;
    item.subItem = subItem;
    item.text = text.data();
    ui::sendMessage(list, lv::msg::SetItemText, static_cast<ui::WParam>(row),
                    reinterpret_cast<ui::LParam>(&item));
}

// Clears the list and inserts one row per subnet in vector order, address in column 0 and mask in
// column 1, so row i shows subnets[i]. addSubnet and removeSubnet index the vector by the selected
// row on that basis.
void fillList(ui::WindowHandle dialog, const SettingsState& state) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, Subnets);
    ui::sendMessage(list, lv::msg::DeleteAllItems);
    int row = 0;
    for (const Subnet& subnet : state.settings.subnets) {
        WString address = netscan::addressText(subnet.address);
        lv::Item item;
        item.mask = lv::lvif::Text;
        item.item = row;
        item.text = address.data();
        ui::sendMessage(list, lv::msg::InsertItem, 0, reinterpret_cast<ui::LParam>(&item));
        // The row was just inserted at index `row`, so the mask goes into its second column before
        // row advances.
        setText(list, row++, 1, netscan::addressText(subnet.mask));
    }
}

int selectedCount(ui::WindowHandle dialog) {
    return static_cast<int>(
        ui::sendMessage(ui::getDialogItem(dialog, Subnets), lv::msg::GetSelectedCount));
}

// Searching from -1 with the Selected flag yields the first selected row, or -1 when none is
// selected; callers check both bounds before indexing.
int selectedRow(ui::WindowHandle dialog) {
    return static_cast<int>(ui::sendMessage(ui::getDialogItem(dialog, Subnets),
                                            lv::msg::GetNextItem, static_cast<ui::WParam>(-1),
                                            lv::lvni::Selected));
}

// The manual controls are off while the subnets are detected; removing needs one entry.
void updateControls(ui::WindowHandle dialog) {
    // Anything other than checked counts as manual.
    const bool manual = ui::isDialogButtonChecked(dialog, AutoDetect) != ui::button::kChecked;
    for (int control : {Subnets, Address, Mask, Add})
        ui::enableWindow(ui::getDialogItem(dialog, control), manual);
    // With several rows selected Remove stays disabled, because removeSubnet erases only the first
    // selected row.
    ui::enableWindow(ui::getDialogItem(dialog, Remove), manual && selectedCount(dialog) == 1);
}

// Shows a warning box whose text is the `message` string formatted with what the user typed.
void warn(ui::WindowHandle dialog, std::uint32_t message, const WString& typed) {
    ui::messageBox(dialog, support::formatText(message, typed),
                   support::loadText(strings::Warning), ui::mb::Ok | ui::mb::IconExclamation);
}

// Validates the address first, then the mask, and stops with a warning at the first bad one; the
// mask must both parse and pass isContiguousMask.
void addSubnet(ui::WindowHandle dialog, SettingsState& state) {
    const WString addressText = ui::getDialogItemText(dialog, Address);
    const auto address = netscan::parseAddress(addressText);
    if (!address) {
        warn(dialog, strings::InvalidAddress, addressText);
        return;
    }
    const WString maskText = ui::getDialogItemText(dialog, Mask);
    const auto mask = netscan::parseAddress(maskText);
    if (!mask || !netscan::isContiguousMask(*mask)) {
        warn(dialog, strings::InvalidMask, maskText);
        return;
    }
    const Subnet subnet{*address, *mask};
    // A subnet whose scanRange count exceeds kLargeRange needs a Yes to the confirmation; any
    // other answer leaves the list unchanged.
    if (netscan::scanRange(subnet).count > netscan::kLargeRange &&
        ui::messageBox(dialog, support::loadText(strings::LargeSubnet),
                       support::loadText(strings::Warning),
                       ui::mb::YesNo | ui::mb::IconQuestion) != ui::id::Yes)
        return;
    const int selected = selectedRow(dialog);
    auto& subnets = state.settings.subnets;
    if (selected >= 0 && static_cast<std::size_t>(selected) < subnets.size() &&
        netscan::scanRange(subnets[selected]).contains(*address))
        subnets[selected] = subnet;
    else
        subnets.push_back(subnet);
    // Rebuilding the list drops the selection, so Remove is evaluated again.
    fillList(dialog, state);
    updateControls(dialog);
}

// Erases the vector entry at the first selected row; nothing happens when there is no selection or
// the row is out of range.
void removeSubnet(ui::WindowHandle dialog, SettingsState& state) {
    const int selected = selectedRow(dialog);
    if (selected < 0 || static_cast<std::size_t>(selected) >= state.settings.subnets.size())
        return;
    state.settings.subnets.erase(state.settings.subnets.begin() + selected);
    fillList(dialog, state);
    updateControls(dialog);
}

// The columns must exist before fillList sets second-column text, and the check box is set from
// the loaded settings before updateControls reads it.
void init(ui::WindowHandle dialog, SettingsState& state) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, Subnets);
    addColumn(list, 0, strings::AddressColumn);
    addColumn(list, 1, strings::MaskColumn);
    fillList(dialog, state);
    ui::setDialogItemText(dialog, Mask, kDefaultMask);
    ui::checkDialogButton(dialog, AutoDetect,
                          state.settings.autoDetect ? ui::button::kChecked : ui::button::kUnchecked);
    updateControls(dialog);
}

ui::LResult settingsProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                         ui::LParam lParam) {
    // The state is created and filled here and only then handed to the dialog; any message handled
    // while no state is attached returns 0 at the check below.
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<SettingsState>();
        state->settings = netscan::loadNetSettings();
        init(dialog, *state);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    auto* state = ui::dialogStateOf<SettingsState>(dialog);
    if (!state)
        return 0;
    if (message == ui::msg::Notify) {
        const auto* header = ui::fromLParam<ui::NotifyHeader>(lParam);
        // Selection changes in the list arrive as ItemChanged notifications and refresh whether
        // Remove is enabled.
        if (header && header->idFrom == static_cast<std::uintptr_t>(Subnets) &&
            header->code == lv::lvn::ItemChanged)
            updateControls(dialog);
        return 0;
    }
    if (message != ui::msg::Command)
        return 0;
    // The command's low word is the control id and its high word the notification code.
    const int control = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (control) {
        case Mask:
            // Restores the default mask when the Mask edit loses focus while empty.
            if (code == ui::edit::notify::KillFocus && ui::getDialogItemText(dialog, Mask).empty())
                ui::setDialogItemText(dialog, Mask, kDefaultMask);
            return 0;
        case Add:
            addSubnet(dialog, *state);
            return 1;
        case Remove:
            removeSubnet(dialog, *state);
            return 1;
        case AutoDetect:
            updateControls(dialog);
            return 1;
        case ui::id::Ok:
            // Only the check box is read here, because Add and Remove already wrote the subnet
            // list into the state. Saving comes before endDialog, so the caller sees Ok only after
            // saveNetSettings was called.
            state->settings.autoDetect =
                ui::isDialogButtonChecked(dialog, AutoDetect) == ui::button::kChecked;
            netscan::saveNetSettings(state->settings);
            ui::endDialog(dialog, ui::id::Ok);
            return 1;
        case ui::id::Cancel:
            // Ends without saving, which discards every list edit made while the dialog was open.
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// True exactly when the dialog ended with Ok, and that happens only after the settings were saved.
bool showNetSettingsDialog(ui::WindowHandle owner) {
    return ui::dialogBox(support::textModule(), kNetSettingsTemplate, owner, &settingsProc, 0) ==
           ui::id::Ok;
}

}  // namespace zavro::core
