/*
 * Starts or opens a file. classifyFile sorts a path by its extension. runFile first asks the
 * system to open the file with the open or open-document verb; when that fails, it falls back to
 * the open-with dialog, and runWith starts the chosen program with the file as its argument.
 * reportStart turns a failed start into a message for access denied and into a beep for every
 * other failure.
 */
#include "FileRunner.h"

#include <algorithm>

#include "ExplorerIds.h"
#include "FileTypeDialogs.h"
#include "OpenHandlers.h"
#include "platform/sys/OpenItem.h"
#include "platform/text/Case.h"
#include "platform/ui/Beep.h"
#include "platform/ui/MessageBox.h"
#include "support/Messages.h"

namespace zavro::explorer {

namespace {

// These are compared against the extension without regard to case, and they count only when
// useOpenDoc is set.
constexpr WStringView kDocumentTypes[] = {u"txt", u"xlt", u"xls", u"dot", u"doc", u"pxt",
                                          u"pxl", u"pwt", u"pwi", u"pwd", u"psw"};

}  // namespace

FileKind classifyFile(WStringView path, bool useOpenDoc) {
    const WStringView extension = fileExtension(path);
    if (text::equalsNoCase(extension, u"exe") || text::equalsNoCase(extension, u"lnk"))
        return FileKind::Program;
    const bool document =
        std::any_of(std::begin(kDocumentTypes), std::end(kDocumentTypes),
                    [extension](WStringView type) { return text::equalsNoCase(type, extension); });
    return document && useOpenDoc ? FileKind::Document : FileKind::Plain;
}

bool reportStart(ui::WindowHandle owner, WStringView program, const Result<sys::Process>& start) {
    if (start)
        return true;
    // Access denied is the only failure named to the user, with the program's path in the message.
    if (start.error() == err::AccessDenied) {
        support::showMessage(owner, ui::mb::IconExclamation, strings::ExplorerTitle,
                             strings::ProgramNotInstalled, WString(program));
    } else {
        ui::beep();
    }
    return false;
}

bool runWith(ui::WindowHandle owner, WStringView program, WStringView file) {
    const WString argument(file);
    return reportStart(owner, program,
                       sys::startInstalledProgram(program, std::span(&argument, 1)));
}

void runFile(ui::WindowHandle owner, WStringView path, bool useOpenDoc, bool forceDialog) {
    const FileKind kind = classifyFile(path, useOpenDoc);
    if (!forceDialog) {
        const auto start =
            sys::openItem(path, kind == FileKind::Document ? sys::kVerbOpenDoc : sys::kVerbOpen);
        if (start)
            return;
        // A program that fails to start, and any denied start, is reported and goes no further.
        // Other failures of documents and plain files go on to the open-with dialog.
        if (kind == FileKind::Program || start.error() == err::AccessDenied) {
            reportStart(owner, path, start);
            return;
        }
    }
    // When no program is chosen, it ends here without a report.
    if (const auto program = chooseProgram(owner, path))
        runWith(owner, *program, path);
}

}  // namespace zavro::explorer
