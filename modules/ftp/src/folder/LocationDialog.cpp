/*
 * Runs the modal dialog that creates or edits one FTP location. editLocation keeps a LocationState
 * on its own stack and passes its address as the dialog's init parameter; the procedure wraps that
 * address in a DialogState held by the window, fills the fields from it, and routes button
 * commands. On OK, accept builds new settings from the fields and gives them to the location
 * store, and only a successful store writes the name into state.saved. editLocation returns that
 * name after the dialog ends, so a cancel, a failed store or an exception yields nothing.
 */
#include "LocationDialog.h"

#include <memory>

#include "FtpResources.h"
#include "core/FileDialogs.h"
#include "ftp/FtpLocationStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;

// location is the location as it stood when the dialog opened and is never changed by the dialog;
// saved stays empty until a store succeeds.
struct LocationState {
    ftp::FtpLocation location;
    bool isNew;
    std::optional<WString> saved;
};

// Lets the window hold a reference to the caller's LocationState; it does not own it.
struct DialogState final : ui::WindowState {
    explicit DialogState(LocationState& state) noexcept : state(state) {}
    LocationState& state;
};

// Caps how many characters the user can type into an edit field.
void limit(ui::WindowHandle dialog, int id, std::size_t characters) {
    ui::sendDialogItemMessage(dialog, id, ui::edit::msg::LimitText, characters);
}

bool checked(ui::WindowHandle dialog, int id) {
    return ui::isDialogButtonChecked(dialog, id) == ui::button::kChecked;
}

// While the anonymous box is checked, user and password show the anonymous login and are fixed.
void showAnonymous(ui::WindowHandle dialog, const ftp::FtpLocation& location) {
    const bool anonymous = checked(dialog, c::Anonymous);
    ui::setDialogItemText(dialog, c::User,
                          anonymous ? ftp::kAnonymousUser : WStringView(location.user));
    ui::setDialogItemText(dialog, c::Password,
                          anonymous ? ftp::kAnonymousPassword : WStringView(location.password));
    for (const int id : {c::User, c::Password})
        ui::enableWindow(ui::getDialogItem(dialog, id), !anonymous);
}

// The user and password fields are not set here directly; showAnonymous, called last, fills them
// either with the anonymous login or with the stored values.
void init(ui::WindowHandle dialog, const LocationState& state) {
    const ftp::FtpLocation& location = state.location;
    limit(dialog, c::Name, 30);
    limit(dialog, c::Host, 126);
    limit(dialog, c::User, 62);
    limit(dialog, c::Password, 62);
    limit(dialog, c::RemoteDir, 258);
    limit(dialog, c::LocalDir, 258);
    ui::setDialogItemText(dialog, c::Name, location.name);
    ui::setDialogItemText(dialog, c::Host, location.host);
    ui::setDialogItemInt(dialog, c::Port, location.port);
    ui::setDialogItemText(dialog, c::RemoteDir, location.remoteDir);
    ui::setDialogItemText(dialog, c::LocalDir, location.localDir);
    // Zero leaves the box unchecked.
    ui::checkDialogButton(dialog, c::Anonymous, location.anonymous ? ui::button::kChecked : 0);
    ui::checkDialogButton(dialog, c::Passive, location.passive ? ui::button::kChecked : 0);
    // An existing location's name cannot be edited, which matches accept, where the name is read
    // back only when isNew is set.
    if (!state.isNew)
        ui::sendDialogItemMessage(dialog, c::Name, ui::edit::msg::SetReadOnly, 1);
    showAnonymous(dialog, location);
}

void show(ui::WindowHandle dialog, std::uint32_t text, std::uint32_t caption) {
    ui::messageBox(dialog, support::loadText(text), support::loadText(caption),
                   ui::mb::Ok | ui::mb::IconExclamation);
}

// True when the dialog may close.
bool accept(ui::WindowHandle dialog, LocationState& state) {
    // Starts from a copy so the old name of an existing location and any settings without a field
    // carry over unchanged.
    ftp::FtpLocation settings = state.location;
    if (state.isNew)
        settings.name = ui::getDialogItemText(dialog, c::Name);
    settings.host = ui::getDialogItemText(dialog, c::Host);
    const auto port = ui::getDialogItemInt(dialog, c::Port);
    // An empty or non-numeric port, 0, or anything above 65535 becomes 21. For example, 70000
    // turns into 21, while 2121 is kept.
    settings.port = port && *port > 0 && *port <= 0xFFFF ? static_cast<std::uint16_t>(*port) : 21;
    settings.anonymous = checked(dialog, c::Anonymous);
    settings.passive = checked(dialog, c::Passive);
    // Read even while anonymous is checked, so the anonymous login shown in the fields is what
    // gets stored.
    settings.user = ui::getDialogItemText(dialog, c::User);
    settings.password = ui::getDialogItemText(dialog, c::Password);
    settings.remoteDir = ui::getDialogItemText(dialog, c::RemoteDir);
    settings.localDir = ui::getDialogItemText(dialog, c::LocalDir);
    const std::uint32_t message = ftp::storeLocation(settings, state.isNew);
    // A duplicate name keeps the dialog open so the user can pick another name.
    if (message == ftp::saveMessage::NameExists) {
        show(dialog, message, ids::FtpError);
        return false;
    }
    // Other failures are shown too. Only MissingFields keeps the dialog open; any other failure
    // closes it with saved still empty.
    if (message != ftp::saveMessage::Saved) {
        show(dialog, message, ids::FtpError);
        return message != ftp::saveMessage::MissingFields;
    }
    state.saved = settings.name;
    const ftp::FtpSite* site = ftp::ftpSites().find(settings.name);
    // Editing a location whose site is connected only warns; the dialog still closes.
    if (!state.isNew && site && site->connected())
        show(dialog, ids::ChangedWhileConnected, ids::ServerCaption);
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            // lParam holds the LocationState address only on InitDialog, so it is kept in the
            // window's state for later messages.
            auto& state = *reinterpret_cast<LocationState*>(lParam);
            ui::setDialogState(dialog, std::make_unique<DialogState>(state));
            init(dialog, state);
            return 1;
        }
        // Commands that arrive before the state is attached find nothing here and are ignored.
        auto* held = ui::dialogStateOf<DialogState>(dialog);
        if (message != ui::msg::Command || !held)
            return 0;
        switch (static_cast<int>(wParam & 0xFFFF)) {
            case c::Anonymous:
                // Re-applies the checkbox. Because showAnonymous reads the stored location,
                // unchecking restores the stored user and password, not text typed earlier.
                showAnonymous(dialog, held->state.location);
                return 1;
            case c::BrowseLocalDir:
                (void)core::fileDialog::browseIntoField(dialog, c::LocalDir);
                return 1;
            case ui::id::Ok:
                // The dialog closes only when accept allows it; otherwise the fields stay as
                // typed.
                if (accept(dialog, held->state))
                    ui::endDialog(dialog, ui::id::Ok);
                return 1;
            case ui::id::Cancel:
                ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            default:
                return 0;
        }
    } catch (...) {
        // Exceptions cannot leave the noexcept procedure, so they are reported as an unhandled
        // message.
        return 0;
    }
}

}  // namespace

std::optional<WString> editLocation(ui::WindowHandle owner, const ftp::FtpLocation& location,
                                    bool isNew) noexcept {
    try {
        // state lives on this frame for the whole modal dialogBox call, so the reference held by
        // DialogState stays valid while the dialog runs.
        LocationState state{location, isNew, std::nullopt};
        ui::dialogBox(support::textModule(), ids::dialog::Location, owner, &procedure,
                      reinterpret_cast<ui::LParam>(&state));
        // The dialog's return code is not used; the result comes only from state.saved.
        return state.saved;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace zavro::ftpsites
