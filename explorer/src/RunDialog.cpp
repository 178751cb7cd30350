// "Открыть с помощью....": a program by file and folder, started with the arguments given.

#include "ExplorerIds.h"
#include "FileAssociations.h"
#include "FileRunner.h"
#include "FileTypeDialogs.h"
#include "OpenHandlers.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/sys/OpenItem.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

// The file selected when the dialog was opened; showRunDialog hands its address to InitDialog as
// lParam.
struct RunState {
    WString selected;
};

// For a selected non-program file with an associated program, the program fills Folder and File
// and the selected file becomes the argument. Example: selected "\Docs\a.txt" with program
// "\Windows\notepad.exe" gives folder "\Windows", file "notepad.exe" and that argument. A program
// at the root, such as "\x.exe" with its slash at 0, gives folder "\". Otherwise Folder stays
// "\Windows".
void fill(ui::WindowHandle dialog, const RunState& state) {
    WString folder = u"\\Windows";
    if (!state.selected.empty() && classifyFile(state.selected, false) != FileKind::Program) {
        if (const auto program = associatedProgram(fileExtension(state.selected))) {
            const std::size_t slash = program->rfind(u'\\');
            folder = slash == 0 ? u"\\" : program->substr(0, slash);
            ui::setDialogItemText(dialog, rundlg::File, program->substr(slash + 1));
        }
        ui::setDialogItemText(dialog, rundlg::Arguments, state.selected);
    }
    ui::setDialogItemText(dialog, rundlg::Folder, folder);
}

// Starts the browse in the Folder text. On cancel nothing changes; a choice is split into folder
// and file the same way fill does it.
void browse(ui::WindowHandle dialog) {
    const auto chosen = browseForProgram(dialog, ui::getDialogItemText(dialog, rundlg::Folder));
    if (!chosen)
        return;
    const WString& program = *chosen;
    const std::size_t slash = program.rfind(u'\\');
    ui::setDialogItemText(dialog, rundlg::Folder, slash == 0 ? u"\\" : program.substr(0, slash));
    ui::setDialogItemText(dialog, rundlg::File, program.substr(slash + 1));
}

// Starts the program with the arguments as the user wrote them, split by the platform's rules
// (so a quoted argument with blanks stays one); a path that is no file keeps the dialog open.
bool run(ui::WindowHandle dialog) {
    const WString folder = ui::getDialogItemText(dialog, rundlg::Folder);
    const WString file = ui::getDialogItemText(dialog, rundlg::File);
    // Adds one backslash only when the folder lacks it: "\Windows" with "calc.exe" gives
    // "\Windows\calc.exe", while "\" with "x.exe" gives "\x.exe".
    const WString joined = (folder.ends_with(u'\\') ? folder : folder + u"\\") + file;
    const auto program = fs::normalizePath(joined);
    // A path that does not normalize counts as a failed attribute read, so one message covers both
    // cases.
    const auto attributes =
        program ? fs::getAttributes(*program) : Result<std::uint32_t>(Failure{err::InvalidName});
    if (!attributes || (*attributes & fs::attr::Directory)) {
        support::showMessage(dialog, ui::mb::IconExclamation, strings::ErrorCaption,
                             strings::InvalidRunPath, joined);
        return false;
    }
    const std::vector<WString> args =
        sys::splitCommandLine(ui::getDialogItemText(dialog, rundlg::Arguments));
    // Returns true even when the start fails; reportStart tells the user, and the dialog still
    // closes.
    reportStart(dialog, *program, sys::startInstalledProgram(*program, args));
    return true;
}

ui::LResult runProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                    ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog:
            fill(dialog, *reinterpret_cast<const RunState*>(lParam));
            // OK is enabled only while File has text, and every change to that edit checks this
            // again.
            ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok),
                             !ui::getDialogItemText(dialog, rundlg::File).empty());
            return 1;
        case ui::msg::Command:
            switch (ui::loWord(wParam)) {
                case rundlg::File:
                    if (ui::hiWord(wParam) == ui::edit::notify::Change)
                        ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok),
                                         !ui::getDialogItemText(dialog, rundlg::File).empty());
                    return 1;
                case rundlg::Browse:
                    browse(dialog);
                    return 1;
                case ui::id::Ok:
                    // The dialog stays open when run rejects the path.
                    if (run(dialog))
                        ui::endDialog(dialog, ui::id::Ok);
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

void showRunDialog(ui::WindowHandle owner, WStringView selectedFile) {
    // The state lives on this stack frame, which outlasts the modal dialog that reads it.
    RunState state{WString(selectedFile)};
    (void)ui::dialogBox(support::textModule(), dialog::Run, owner, &runProc,
                        reinterpret_cast<ui::LParam>(&state));
}

}  // namespace zavro::explorer
