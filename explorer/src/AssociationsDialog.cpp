// "Ассоциирование файлов": which of ".zxf", ".zip" and ".reg" this program opens.

#include "CheckBoxes.h"
#include "FileAssociations.h"
#include "FileTypeDialogs.h"
#include "OptionsPages.h"
#include "platform/text/Case.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

namespace {

// Box is the dialog control id. The module name decides whether the box is enabled, and the
// description and icon go into the association when it is written.
struct OwnType {
    int box;
    WStringView extension;
    WStringView module;
    WStringView description;
    int icon;
};

constexpr OwnType kOwnTypes[] = {
    {assocdlg::Encrypted, u"zxf", u"Crypting", u"Encrypted Files", 176},
    {assocdlg::Zip, u"zip", u"ZIPShell", u"Zip Archives", 219},
    {assocdlg::Registry, u"reg", u"My Registry", u"Registration Entries", 220},
};

// An extension counts as owned only when this program's file name is known and the extension's
// current program equals it, compared without case. An extension with no association is not owned.
bool ownedByThisProgram(WStringView extension) {
    const WString program = support::ownFileName();
    const auto current = associatedProgram(extension);
    return !program.empty() && current && text::equalsNoCase(*current, program);
}

void show(ui::WindowHandle dialog) {
    for (const OwnType& type : kOwnTypes) {
        // A box whose module is not installed is disabled, and apply then leaves that extension
        // untouched.
        ui::enableWindow(ui::getDialogItem(dialog, type.box), moduleInstalled(type.module));
        setCheck(dialog, type.box, ownedByThisProgram(type.extension));
    }
}

// A box checked now takes the extension, keeping its owner for later; a box unchecked gives it
// back to that owner.
void apply(ui::WindowHandle dialog) {
    const WString program = support::ownFileName();
    for (const OwnType& type : kOwnTypes) {
        if (!ui::isEnabled(ui::getDialogItem(dialog, type.box)))
            continue;
        const bool wanted = checked(dialog, type.box);
        // The ownership is read again at OK time, so an unchanged box writes nothing and a box
        // that stays checked does not back up this program over the earlier owner.
        const bool owned = ownedByThisProgram(type.extension);
        if (wanted && !owned)
            (void)writeAssociation(
                {type.extension, program, AssociationForm::Backup, type.description, type.icon});
        else if (!wanted && owned)
            (void)restoreAssociation(type.extension);
    }
}

// Returns 1 for the messages it handles and 0 otherwise. Cancel closes the dialog without applying
// anything.
ui::LResult associationsProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                             ui::LParam) {
    switch (message) {
        case ui::msg::InitDialog:
            show(dialog);
            return 1;
        case ui::msg::Command:
            switch (ui::loWord(wParam)) {
                case ui::id::Ok:
                    apply(dialog);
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

// The dialog's result is ignored because all changes are made in apply when OK is pressed.
void editAssociations(ui::WindowHandle owner) {
    (void)ui::dialogBox(support::textModule(), dialog::Associations, owner, &associationsProc, 0);
}

}  // namespace zavro::explorer
