/*
 * Opens a device path. Programs are started directly, shortcuts are followed, and other files go
 * to the program registered for their extension, falling back to the host desktop. Programs may
 * only start from the \Windows or \Program Files folders. Associations are read from
 * HKEY_CLASSES_ROOT as ".ext" → identifier → identifier\Shell\verb\Command, whose %1 is replaced
 * by the file. Files with no usable association, including files on network drives, are handed to
 * xdg-open.
 */
#include "platform/sys/OpenItem.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/MountTable.h"
#include "platform/net/SmbClient.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Programs.h"
#include "platform/sys/Shortcut.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::sys {

namespace {

constexpr WStringView kProgramFolders[] = {u"\\Windows", u"\\Program Files"};
// A shortcut may name another shortcut; a loop of them ends here.
constexpr int kMaxShortcutHops = 4;

WString programPath(WStringView program) {
    // A bare program name refers to \Windows. A name containing a separator is normalised, and a
    // path that fails to normalise gives an empty string.
    if (program.find_first_of(u"\\/") == WStringView::npos)
        return u"\\Windows\\" + WString(program);
    return fs::normalizePath(program).valueOr(WString());
}

WStringView extensionOf(WStringView path) {
    // When there is no separator, npos + 1 wraps to 0, so the whole path is the name. A dot in a
    // folder, as in "a.b\c", gives no extension.
    const WStringView name = path.substr(path.find_last_of(u"\\/") + 1);
    const std::size_t dot = name.rfind(u'.');
    return dot == WStringView::npos ? WStringView() : name.substr(dot + 1);
}

Result<Process> openFollowing(WStringView path, WStringView verb, int hops) {
    const WString file = ZTRY(fs::normalizePath(path));
    const auto attributes = fs::getAttributes(file);
    if (!attributes)
        return Failure{attributes.error()};
    if (*attributes & fs::attr::Directory)
        return Failure{err::Directory};
    const WStringView extension = extensionOf(file);
    if (text::equalsNoCase(extension, u"exe"))
        return startInstalledProgram(file, {});
    if (text::equalsNoCase(extension, u"lnk")) {
        // Shortcuts read at hops 0 through 3 are followed, so at most four shortcuts are read in a
        // chain; the next one fails.
        if (hops >= kMaxShortcutHops)
            return Failure{err::CantResolveLinks};
        const Shortcut shortcut = ZTRY(readShortcut(file));
        // A target ending in ".exe" is started with the shortcut's arguments. Any other target is
        // opened again, counting one more hop.
        if (text::endsWithNoCase(shortcut.target, u".exe"))
            return startInstalledProgram(shortcut.target, shortcut.arguments);
        return openFollowing(programPath(shortcut.target), verb, hops + 1);
    }
    if (const auto command = associationCommand(extension, verb)) {
        const std::vector<WString> args = commandArguments(*command, file);
        // A command that splits into no words falls through to the desktop.
        if (!args.empty())
            return startInstalledProgram(args.front(), std::span(args).subspan(1));
    }
    return openInDesktop(file);
}

}  // namespace

bool isInstalledProgram(WStringView program) {
    const WString path = programPath(program);
    if (path.empty())
        return false;
    for (WStringView folder : kProgramFolders) {
        // The path must be longer than the folder, so "\Windows" itself is rejected while
        // "\Windows\app.exe" is accepted.
        if (path.size() > folder.size() && fs::isPathWithin(path, folder))
            return true;
    }
    return false;
}

std::vector<WString> commandArguments(WStringView commandLine, WStringView file) {
    std::vector<WString> args = splitCommandLine(commandLine);
    bool substituted = false;
    // args[0] is the program and is never substituted. The search resumes after the inserted file,
    // so a file name that contains "%1" is not expanded again.
    for (std::size_t index = 1; index < args.size(); ++index) {
        WString& arg = args[index];
        for (std::size_t at = arg.find(u"%1"); at != WString::npos;
             at = arg.find(u"%1", at + file.size())) {
            arg.replace(at, 2, file);
            substituted = true;
        }
    }
    // If no "%1" was found, the file is appended as the last argument. For example, "viewer.exe
    // /open" with "\a.txt" ends as viewer.exe, /open, \a.txt.
    if (!substituted && !args.empty())
        args.emplace_back(file);
    return args;
}

std::optional<WString> associationCommand(WStringView extension, WStringView verb) {
    if (extension.empty())
        return std::nullopt;
    const WString key =
        extension.starts_with(u'.') ? WString(extension) : u"." + WString(extension);
    // The empty value name reads the key's default value, which holds the identifier for the
    // extension.
    const auto identifier = registry::readString(registry::RootKey::ClassesRoot, key, {});
    if (!identifier || identifier->empty())
        return std::nullopt;
    // The requested verb is tried first, then kVerbOpen. An empty command counts as missing.
    for (WStringView each : {verb, kVerbOpen}) {
        const WString commandKey = *identifier + u"\\Shell\\" + WString(each) + u"\\Command";
        auto command = registry::readString(registry::RootKey::ClassesRoot, commandKey, {});
        if (command && !command->empty())
            return command;
    }
    return std::nullopt;
}

Result<Process> startInstalledProgram(WStringView program, std::span<const WString> args) {
    if (!isInstalledProgram(program))
        return Failure{err::AccessDenied};
    // programPath turns a bare name into \Windows\name, which is the same path the install check
    // accepted.
    return startProgram(programPath(program), args);
}

Result<Process> openInDesktop(WStringView path) {
    const WString file = ZTRY(fs::normalizePath(path));
    const fs::HostLocation location = ZTRY(fs::MountTable::current()->resolve(file));
    // A file on a network drive has no host path: the desktop reaches it by its address.
    if (!location.remote.empty())
        return Process::startHost("xdg-open", {net::smb::desktopAddress(location.remote)});
    return Process::startHost("xdg-open", {location.hostPath.string()});
}

Result<Process> openItem(WStringView path, WStringView verb) {
    return openFollowing(path, verb, 0);
}

}  // namespace zavro::sys
