// "Открытый с помощью ": the programs recommended for a file, then the others, a browse button
// and "always use this program".

#include <vector>

#include "CheckBoxes.h"
#include "ExplorerIds.h"
#include "FileAssociations.h"
#include "FileTypeDialogs.h"
#include "OpenHandlers.h"
#include "core/FileDialogs.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

namespace lb = ui::listbox;
// Item data of the two header rows; program rows carry their index into OpenWithState::programs
// instead, so any data other than this indexes that vector.
constexpr ui::LParam kHeader = -1;
// Room for a chosen program's path: longer ones are refused, not cut.
constexpr std::size_t kPathRoom = 1024;

// Per-dialog state; chooseProgram owns it on its stack, and the dialog procedure reaches it
// through the DialogUser window long.
struct OpenWithState {
    WString file;
    WString extension;
    std::vector<ProgramEntry> programs;  // in the list's order; headers carry kHeader
    // Set only by confirm, to the path of the program the user accepted.
    std::optional<WString> chosen;
};

// Valid only after InitDialog has stored the state pointer.
OpenWithState& stateOf(ui::WindowHandle dialog) {
    return *reinterpret_cast<OpenWithState*>(ui::getWindowLong(dialog, ui::wl::DialogUser));
}

// Inserts at the index at, where -1 appends, and tags the row with data; it returns the row's
// actual index, which callers use to select it.
int addRow(ui::WindowHandle list, WStringView text, ui::LParam data, int at = -1) {
    const WString row(text);
    const auto index = ui::sendMessage(list, lb::msg::InsertString, static_cast<ui::WParam>(at),
                                       reinterpret_cast<ui::LParam>(row.c_str()));
    ui::sendMessage(list, lb::msg::SetItemData, static_cast<ui::WParam>(index), data);
    return static_cast<int>(index);
}

// Rows go in this order: the recommended header, the recommended programs, the other-programs
// header, then the others, each indented three spaces. With two recommended and one other, the row
// data reads header, 0, 1, header, 2.
void fill(ui::WindowHandle dialog, OpenWithState& state) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, openwith::Programs);
    std::vector<ProgramEntry> recommended = recommendedHandlers(state.extension);
    std::vector<ProgramEntry> others = otherPrograms(state.extension, recommended);
    addRow(list, support::loadText(strings::RecommendedPrograms), kHeader);
    // Running both groups through one loop puts the second header in once, right after the
    // recommended group, even when that group is empty.
    for (auto* group : {&recommended, &others}) {
        for (ProgramEntry& entry : *group) {
            addRow(list, u"   " + entry.name, static_cast<ui::LParam>(state.programs.size()));
            state.programs.push_back(std::move(entry));
        }
        if (group == &recommended)
            addRow(list, support::loadText(strings::OtherPrograms), kHeader);
    }
}

// A program from the file dialog: selected when listed, else inserted among the others at its
// place by name.
void browse(ui::WindowHandle dialog, OpenWithState& state) {
    const auto chosen = browseForProgram(dialog, u"\\Windows");
    if (!chosen)
        return;
    const WString& program = *chosen;
    // A path that is too long beeps and is dropped before the list is touched.
    if (program.size() > kMaxProgramPath) {
        ui::beep();
        return;
    }
    const ui::WindowHandle list = ui::getDialogItem(dialog, openwith::Programs);
    const auto rows = static_cast<int>(ui::sendMessage(list, lb::msg::GetCount));
    int insertAt = rows;
    bool inOthers = false;
    const WString name = programDisplayName(program);
    // One pass finds either a row with the same path, compared without case, which is then just
    // selected, or the first row among the others whose name sorts after the new name.
    for (int row = 0; row < rows; ++row) {
        const auto data = ui::sendMessage(list, lb::msg::GetItemData, static_cast<ui::WParam>(row));
        if (data == kHeader) {
            // The header at row 0 opens the recommended section, and a later header opens the
            // others; insertAt is chosen only from that point on.
            inOthers = row > 0;
            continue;
        }
        const ProgramEntry& entry = state.programs[static_cast<std::size_t>(data)];
        if (text::equalsNoCase(entry.path, program)) {
            ui::sendMessage(list, lb::msg::SetCurSel, static_cast<ui::WParam>(row));
            return;
        }
        // The check insertAt == rows keeps the first match. With others "Alpha" and "Delta", a new
        // "Beta" goes before "Delta", and a name after all of them stays at rows, the end.
        if (inOthers && insertAt == rows && text::compareNoCase(name, entry.name) < 0)
            insertAt = row;
    }
    // The new row's data is the vector size before push_back, which is the index the entry is
    // about to get.
    const int row =
        addRow(list, u"   " + name, static_cast<ui::LParam>(state.programs.size()), insertAt);
    state.programs.push_back({program, name});
    ui::sendMessage(list, lb::msg::SetCurSel, static_cast<ui::WParam>(row));
}

// Accepts the selected row only when it is a program (no selection counts as a header) whose path
// exists and is not a directory. False makes the caller beep and keep the dialog open.
bool confirm(ui::WindowHandle dialog, OpenWithState& state) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, openwith::Programs);
    const auto row = ui::sendMessage(list, lb::msg::GetCurSel);
    const auto data =
        row < 0 ? kHeader
                : ui::sendMessage(list, lb::msg::GetItemData, static_cast<ui::WParam>(row));
    if (data == kHeader)
        return false;
    const ProgramEntry& entry = state.programs[static_cast<std::size_t>(data)];
    const auto attributes = fs::getAttributes(entry.path);
    if (!attributes || (*attributes & fs::attr::Directory))
        return false;
    (void)addOpenHandler(state.extension, entry.name, entry.path);
    if (checked(dialog, openwith::AlwaysUse))
        (void)writeAssociation({state.extension, entry.path, AssociationForm::Plain, {}, 101});
    state.chosen = entry.path;
    return true;
}

ui::LResult openWithProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                         ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog: {
            ui::setWindowLong(dialog, ui::wl::DialogUser, lParam);
            OpenWithState& state = stateOf(dialog);
            // Shows the part after the last backslash. With no backslash, rfind gives npos, npos +
            // 1 wraps to 0, and the whole name is shown.
            ui::setDialogItemText(dialog, openwith::FileName,
                                  WString(state.file.substr(state.file.rfind(u'\\') + 1)));
            fill(dialog, state);
            // "Always use" is offered only for a non-empty extension other than exe and lnk,
            // compared without case.
            const bool canAlways = !state.extension.empty() &&
                                   !text::equalsNoCase(state.extension, u"exe") &&
                                   !text::equalsNoCase(state.extension, u"lnk");
            ui::enableWindow(ui::getDialogItem(dialog, openwith::AlwaysUse), canAlways);
            return 1;
        }
        case ui::msg::Command:
            switch (ui::loWord(wParam)) {
                case openwith::Browse:
                    browse(dialog, stateOf(dialog));
                    return 1;
                case ui::id::Ok:
                    if (confirm(dialog, stateOf(dialog)))
                        ui::endDialog(dialog, ui::id::Ok);
                    else
                        ui::beep();
                    return 1;
                case ui::id::Cancel:
                    ui::endDialog(dialog, ui::id::Cancel);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

std::optional<WString> browseForProgram(ui::WindowHandle owner, WStringView initialFolder) {
    std::vector<char16_t> path(kPathRoom, u'\0');
    WString filter = support::loadText(strings::ApplicationFiles);
    // The filter is a pair of NUL-terminated strings, the loaded label and "*.exe", ended by the
    // extra NUL from c_str. The explicit length 7 keeps the embedded NULs that a plain literal
    // conversion would stop at.
    filter += WStringView(u"\0*.exe\0", 7);
    const WString folder(initialFolder);
    ZOpenFileName record;
    record.owner = owner;
    record.filter = filter.c_str();
    record.file = path.data();
    record.maxFile = static_cast<std::uint32_t>(path.size());
    record.initialDir = folder.c_str();
    // A return of zero, whether the user cancelled or the dialog failed, gives nullopt.
    if (ZShellGetOpenFileName(&record) == 0)
        return std::nullopt;
    return WString(path.data());
}

std::optional<WString> chooseProgram(ui::WindowHandle owner, WStringView file) {
    OpenWithState state{WString(file), WString(fileExtension(file)), {}, std::nullopt};
    // The state's address travels as the dialog's init parameter and comes back as InitDialog's
    // lParam.
    if (ui::dialogBox(support::textModule(), dialog::OpenWith, owner, &openWithProc,
                      reinterpret_cast<ui::LParam>(&state)) != ui::id::Ok)
        return std::nullopt;
    // Only OK reaches this point; chosen then holds the path that confirm stored.
    return state.chosen;
}

}  // namespace zavro::explorer
