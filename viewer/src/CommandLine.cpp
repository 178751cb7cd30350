/*
 * Turns the viewer's single command-line string into a Command and carries out the registry and
 * file actions that need no window. parseCommandLine strips leading blanks, reads an optional
 * one-letter switch and unquotes what follows. registerViewer and unregisterViewer write or drop
 * the "Viewer" subkey under a key of the local machine root. deleteViewedFile runs after a -T view
 * and may also remove an extraction folder it has emptied.
 */
#include "CommandLine.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"

namespace zavro::viewer {

namespace {

// Compared without case against the start of a path; it is also the shortest folder
// deleteViewedFile may remove.
constexpr WStringView kTemporaryExtractions = u"\\Temp\\$ZZipTmp$";

WStringView skipBlanks(WStringView text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    return text;
}

WString unquote(WStringView text) {
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.substr(1, text.size() - 2);
    return WString(text);
}

WString joinPath(WStringView folder, WStringView name) {
    WString path(folder);
    path += u"\\";
    path += name;
    return path;
}

}  // namespace

Command parseCommandLine(WStringView commandLine) {
    commandLine = skipBlanks(commandLine);
    if (commandLine.empty())
        return {};
    // A switch needs a dash plus one more character; an unknown letter such as "-x f" falls
    // through, and the whole line, dash included, becomes the file to view.
    if (commandLine.size() >= 2 && commandLine[0] == u'-') {
        const char16_t letter = text::toUpper(commandLine[1]);
        const WString argument = unquote(skipBlanks(commandLine.substr(2)));
        if (letter == u'I')
            return {CommandAction::Register, argument};
        if (letter == u'U')
            return {CommandAction::Unregister, argument};
        // "-T" with nothing after it gives None, so nothing is viewed or deleted.
        if (letter == u'T')
            return {argument.empty() ? CommandAction::None : CommandAction::ViewThenDelete,
                    argument};
    }
    return {CommandAction::View, unquote(commandLine)};
}

Result<void> registerViewer(WStringView key, WStringView programPath) {
    const WString viewerKey = joinPath(key, u"Viewer");
    // ZTRY returns on failure, so Visible is written only once Library has been.
    ZTRY(
        registry::writeString(registry::RootKey::LocalMachine, viewerKey, u"Library", programPath));
    return registry::writeDword(registry::RootKey::LocalMachine, viewerKey, u"Visible", 0);
}

Result<void> unregisterViewer(WStringView key) {
    // A key that cannot be opened returns its error and nothing is deleted.
    const auto parent = ZTRY(registry::openKey(registry::RootKey::LocalMachine, key));
    return parent.deleteKey(u"Viewer");
}

Result<void> deleteViewedFile(WStringView path) {
    // A read-only file would refuse deletion.
    (void)fs::setAttributes(path, fs::attr::Normal);
    ZTRY(fs::deleteFile(path));
    // Only files under the extraction prefix have their folder considered for removal.
    if (!text::startsWithNoCase(path, kTemporaryExtractions))
        return {};
    const std::size_t slash = path.rfind(u'\\');
    const WStringView folder = path.substr(0, slash);
    // Example: "\Temp\$ZZipTmp$x" gives the folder "\Temp", shorter than the prefix, so it is
    // kept.
    if (folder.size() < kTemporaryExtractions.size())
        return {};
    const auto items = fs::FileFinder::list(folder);
    // A listing error keeps the folder and still reports success.
    if (items.ok() && items->empty())
        return fs::removeDirectory(folder);
    return {};
}

}  // namespace zavro::viewer
