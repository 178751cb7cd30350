/*
 * Carries out the single-item commands for the file-operation host. Each command checks its input,
 * asks or tells the user through m_host, does the file-system work, and then sends a change notice
 * through m_control, the host's copy loop, so views can refresh. Failures reach the user as host
 * messages, and the command returns false. Rename and the copying of existing shortcuts reuse the
 * shared move, overwrite and copy routines, with m_control driving their confirmations.
 */
#include "ItemCommands.h"

#include <filesystem>

#include "core/CoreStrings.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/File.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "platform/sys/Programs.h"
#include "platform/text/Case.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "support/Texts.h"
#include "support/TodayShortcuts.h"

namespace zavro::core {

namespace {

// Only the last path component is checked against these characters, so the backslash in this list
// can never be found there.
constexpr WStringView kForbiddenInNames = u"\"*/:<>?\\|";

// The running program's own file on the device: the target of folder shortcuts that open in it.
WString programPath() {
    std::error_code error;
    // The link gives the executable's host path, which the mount table turns into the device's
    // path form. Any failure yields an empty string, and folder shortcuts then carry no program.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return fs::MountTable::current()->toDevicePath(self).value_or(WString());
}

// An item counts as present whenever its attributes can be read; any read failure counts as
// absent.
bool exists(WStringView path) {
    return fs::getAttributes(path).ok();
}

}  // namespace

std::uint32_t checkNewName(WStringView name) noexcept {
    if (name.empty())
        return strings::NameEmpty;
    // A full path is judged by its last part: "\Docs\a?b" fails on "a?b", and "\Docs\" fails
    // because its last part is empty.
    const std::size_t slash = name.rfind(u'\\');
    const WStringView last = slash == WStringView::npos ? name : name.substr(slash + 1);
    if (last.empty() || last.find_first_of(kForbiddenInNames) != WStringView::npos)
        return strings::NameInvalid;
    return 0;
}

bool ItemCommands::rename(const WString& path, const char16_t* newName) {
    // A null newName is treated as empty, so it is rejected as NameEmpty before any file is
    // touched.
    const WStringView name = newName ? WStringView(newName) : WStringView();
    if (const std::uint32_t problem = checkNewName(name)) {
        m_host.reportFailure(support::loadText(problem));
        return false;
    }
    // A name starting with a backslash is the whole destination; any other name is joined to the
    // item's folder, so "b.txt" for \Docs\a.txt gives \Docs\b.txt.
    const WString destination =
        name.starts_with(u'\\') ? WString(name) : fs::joinPath(fs::parentPath(path), name);
    const auto attributes = fs::getAttributes(path);
    if (!attributes) {
        m_control.reportError(strings::CannotRename, path, attributes.error());
        return false;
    }
    const bool folder = *attributes & fs::attr::Directory;
    // A change of letter case only, such as a.txt to A.txt, skips the overwrite step, since the
    // destination is the item itself.
    if (!text::equalsNoCase(destination, path)) {
        // Another item of that name: the overwrite rule. Folders and other volumes go as moves.
        if (folder || !onSameVolume(path, destination)) {
            return moveItem(path, destination, m_control);
        }
        // A fresh confirmation memory is used, not shared with any other call.
        ConfirmationMemory memory;
        if (clearDestination(path, destination, failure::CannotOverwrite, memory, m_control) !=
            Destination::Clear) {
            return false;
        }
    }
    if (auto moved = fs::moveFile(path, destination); !moved) {
        m_control.reportError(strings::CannotRename, path, moved.error());
        return false;
    }
    // The notice names the old path; a folder reports its contents changed rather than an item
    // changed.
    m_control.notify(folder ? change::FolderContentsChanged : change::ItemChanged, path);
    return true;
}

bool ItemCommands::newFolder(const WString& folder) {
    const WString base = support::loadText(strings::NewFolderName);
    WString path = fs::joinPath(folder, base);
    // Numbers are tried from 1 while the name is taken: with base and "base 1" present, the new
    // folder is "base 2". Once "base 998" is reached, it is used even if taken, and creation then
    // reports the failure.
    for (int n = 1; exists(path) && n <= 998; ++n)
        path = fs::joinPath(folder, base + text::format(u" %d", n));
    if (auto made = fs::createDirectory(path); !made) {
        m_control.reportError(failure::CannotMakeFolder, path, made.error());
        return false;
    }
    m_control.notify(change::FolderCreated, path);
    return true;
}

std::string shortcutContent(WStringView target, WStringView program) {
    // The body is the quoted target, or the quoted program followed by the quoted target. It is
    // stored in the ANSI code page after a count and a "#".
    const WString body = program.empty()
                             ? u"\"" + WString(target) + u"\""
                             : u"\"" + WString(program) + u"\" \"" + WString(target) + u"\"";
    const std::size_t length =
        program.empty() ? target.size() + 3 : target.size() + program.size() + 6;
    return std::to_string(length) + "#" + text::encode(text::CodePage::Ansi, body);
}

bool ItemCommands::shortcuts(std::span<const WString> paths, const WString& folder, bool program) {
    // The program path is looked up once per batch; it is empty when not requested or not found.
    const WString programFile = program ? programPath() : WString();
    bool allDone = true;
    for (const WString& path : paths) {
        const WString name(fs::pathName(path));
        // A shortcut of a shortcut is the same shortcut again.
        if (text::endsWithNoCase(name, u".lnk")) {
            // An existing .lnk is copied instead of wrapped. A failed copy ends the whole batch
            // with false, and later paths are left undone.
            if (!runFileOperation(Operation::Copy, std::span(&path, 1), folder, m_control))
                return false;
            continue;
        }
        const auto attributes = fs::getAttributes(path);
        // Unreadable attributes count as a file, so the name loses its extension.
        const bool isFolder = attributes && (*attributes & fs::attr::Directory);
        const std::size_t dot = name.rfind(u'.');
        // A file loses its last extension (report.txt gives report.lnk). Folders, and names whose
        // only dot comes first such as .profile, keep the whole name.
        const WString stem =
            isFolder || dot == WString::npos || dot == 0 ? name : name.substr(0, dot);
        const WString shortcut = fs::joinPath(folder, stem + u".lnk");
        const std::string content = shortcutContent(
            path, isFolder && !programFile.empty() ? WStringView(programFile) : WStringView());
        auto file = fs::File::open(shortcut, fs::access::Write, fs::share::None,
                                   fs::Disposition::CreateAlways, fs::attr::Archive);
        const bool written = file && file->write(std::as_bytes(std::span(content))).ok();
        // A failure is reported for this item and the loop goes on, so the result is false if any
        // shortcut failed.
        if (!written) {
            m_host.reportFailure(support::formatText(strings::CannotMakeShortcut, name));
            allDone = false;
            continue;
        }
        m_control.notify(change::FolderContentsChanged, folder);
    }
    return allDone;
}

bool ItemCommands::emptyBin() {
    if (!m_host.ask(support::loadText(strings::EmptyBinQuestion),
                    support::loadText(strings::RecycleBin)))
        return false;
    recycle::emptyAll();
    // The notice names only the bin folder of the root.
    m_control.notify(change::FolderContentsChanged, recycle::binFolderOf(u"\\"));
    return true;
}

// Cards are formatted by the system that mounted them, never by this program: after the warning
// the user is told so and nothing happens to the card.
bool ItemCommands::format(const WString& card) {
    // With no card named, nothing is asked and the result is false.
    if (card.empty())
        return false;
    if (!m_host.ask(support::loadText(strings::FormatWarning), support::loadText(strings::Warning)))
        return false;
    m_host.inform(support::loadText(strings::FormatFailed) + u"\n\n" +
                      support::formatText(strings::FormatNotHere, card),
                  support::loadText(strings::Warning));
    // The result is false whatever the user answered, since the card is never touched.
    return false;
}

bool ItemCommands::todayShortcut(const WString& path) {
    if (support::addTodayShortcut(path))
        return true;
    // The message carries only the item's name, not its path.
    m_host.reportFailure(support::formatText(strings::CannotMakeShortcut, fs::pathName(path)));
    return false;
}

// The mail program runs on by itself; the message is the user's from here on.
bool ItemCommands::mail(const WString& path) {
    const WString paths[] = {path};
    // If the mail program cannot start, the default not-available message is shown and the result
    // is false.
    if (sys::startMailWithAttachments(paths))
        return true;
    return unavailable();
}

bool ItemCommands::unavailable(std::uint32_t reason) {
    m_host.inform(support::loadText(reason), support::loadText(strings::Warning));
    return false;
}

}  // namespace zavro::core
