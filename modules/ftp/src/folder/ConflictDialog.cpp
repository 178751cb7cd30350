/*
 * Asks, in a modal dialog, what to do with a file that stands in the way of a transfer, and turns
 * the button pressed into a reply. askConflictInWindow puts the conflict kind and the existing
 * file into a ConflictState on its own stack and passes its address as the dialog's creation
 * parameter. The procedure reads that state only while the dialog initialises: it fills in the
 * texts and greys both resume buttons when the file merely exists. Each answer button ends the
 * dialog with its own control id, which askConflictInWindow maps to an answer and an all-files
 * flag; any other result becomes Cancel.
 */
#include "ConflictDialog.h"

#include <memory>

#include "FtpResources.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/DateFormat.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;

struct ConflictState {
    ftp::ConflictKind kind;
    // A reference to the caller's file, valid only for the modal dialogBox call in
    // askConflictInWindow, so the state must never be kept past it.
    const ftp::ExistingFile& existing;
};

struct DialogState final : ui::WindowState {};

// A partial download or upload asks about resuming; Exists, and any value outside the three
// listed, falls through to the replace question.
std::uint32_t questionOf(ftp::ConflictKind kind) noexcept {
    switch (kind) {
        case ftp::ConflictKind::PartialDownload:
            return ids::ResumeDownloadQuestion;
        case ftp::ConflictKind::PartialUpload:
            return ids::ResumeUploadQuestion;
        case ftp::ConflictKind::Exists:
            break;
    }
    return ids::ReplaceQuestion;
}

void init(ui::WindowHandle dialog, const ConflictState& state) {
    ui::setDialogItemText(dialog, c::ConflictQuestion, support::loadText(questionOf(state.kind)));
    ui::setDialogItemText(dialog, c::ConflictName, state.existing.name);
    ui::setDialogItemText(dialog, c::ConflictSize, conflictSizeText(state.existing.size));
    ui::setDialogItemText(dialog, c::ConflictDate,
                          support::formatFileDateTime(state.existing.lastWrite));
    // Resume is offered only for the two partial kinds, so for Exists both Resume and Resume All
    // are greyed and the dialog cannot return them.
    const bool resume = state.kind != ftp::ConflictKind::Exists;
    for (const int id : {c::Resume, c::ResumeAll})
        ui::enableWindow(ui::getDialogItem(dialog, id), resume);
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            // lParam is the ConflictState address passed to dialogBox; it is read here once and
            // never stored.
            init(dialog, *reinterpret_cast<const ConflictState*>(lParam));
            // The first button may be off: the focus starts on the default answer.
            ui::setFocus(ui::getDialogItem(dialog, c::Replace));
            return 0;
        }
        if (message != ui::msg::Command)
            return 0;
        // The low 16 bits of wParam carry the control id of the command.
        const int id = static_cast<int>(wParam & 0xFFFF);
        switch (id) {
            case c::Resume:
            case c::ResumeAll:
            case c::Replace:
            case c::ReplaceAll:
            case c::Skip:
            case c::SkipAll:
            case ui::id::Cancel:
                // The control id itself becomes the dialog's result, which askConflictInWindow
                // maps back to an answer.
                ui::endDialog(dialog, id);
                return 1;
            default:
                return 0;
        }
    } catch (...) {
        // The procedure is noexcept and called by the window system, so any exception is swallowed
        // and the message counts as unhandled.
        return 0;
    }
}

}  // namespace

WString conflictSizeText(std::uint64_t bytes) {
    if (bytes < 1024)
        return text::format(support::loadText(ids::SizeBytes), static_cast<int>(bytes));
    if (bytes < 1048576)
        return text::format(support::loadText(ids::SizeKilobytes), static_cast<int>(bytes / 1024));
    return text::format(support::loadText(ids::SizeMegabytes),
                        static_cast<double>(bytes) / 1048576.0);
}

ftp::ConflictReply askConflictInWindow(ui::WindowHandle owner, ftp::ConflictKind kind,
                                       const ftp::ExistingFile& existing) noexcept {
    using ftp::ConflictAnswer;
    try {
        const ConflictState state{kind, existing};
        // The result is the id given to endDialog; Cancel, or any value not listed, such as a
        // failed dialogBox, leaves the switch.
        switch (ui::dialogBox(support::textModule(), ids::dialog::Conflict, owner, &procedure,
                              reinterpret_cast<ui::LParam>(&state))) {
            case c::Resume:
                return {ConflictAnswer::Resume, false};
            case c::ResumeAll:
                return {ConflictAnswer::Resume, true};
            case c::Replace:
                return {ConflictAnswer::Overwrite, false};
            case c::ReplaceAll:
                return {ConflictAnswer::Overwrite, true};
            case c::Skip:
                return {ConflictAnswer::Skip, false};
            case c::SkipAll:
                return {ConflictAnswer::Skip, true};
            default:
                break;
        }
    } catch (...) {}
    // Cancel with no all-files flag covers the Cancel button, every unlisted result and any
    // exception.
    return {ConflictAnswer::Cancel, false};
}

}  // namespace zavro::ftpsites
