/*
 * Parses the command line into a mode, a sysinfo flag and an argument, then classifies that
 * argument by what exists at the path and by its extension. Only blanks and tabs are trimmed, and
 * keywords and extensions are compared without case.
 */
#include "CommandLine.h"

#include "core/ItemPath.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kRegistryKeyword = u"registry";
constexpr WStringView kSysInfoKeyword = u"sysinfo";

bool isBlank(char16_t c) noexcept {
    return c == u' ' || c == u'\t';
}

WStringView trim(WStringView text) noexcept {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool startsWithNoCase(WStringView text, WStringView prefix) {
    return text.size() >= prefix.size() &&
           text::compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The path must be longer than the extension, so ".zip" on its own is not an archive.
bool hasExtension(WStringView path, WStringView extension) {
    return path.size() > extension.size() &&
           text::compareNoCase(path.substr(path.size() - extension.size()), extension) == 0;
}

}  // namespace

WStringView stripQuotes(WStringView text) noexcept {
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        return text.substr(1, text.size() - 2);
    return text;
}

CommandLine parseCommandLine(WStringView line) {
    CommandLine command;
    WStringView rest = trim(line);
    // Only a leading "-" starts a keyword. An unknown one, such as "-x", stays in the argument as
    // "-x".
    if (rest.starts_with(u'-')) {
        const WStringView keyword = rest.substr(1);
        // Keywords match as prefixes, so "-registryFoo" also selects the registry editor, leaving
        // "Foo" as the argument.
        if (startsWithNoCase(keyword, kRegistryKeyword)) {
            command.mode = Mode::RegistryEditor;
            rest = trim(keyword.substr(kRegistryKeyword.size()));
        } else if (startsWithNoCase(keyword, kSysInfoKeyword)) {
            command.sysInfo = true;
            // Anything after "-sysinfo" is ignored.
            return command;
        }
    }
    // Blanks are trimmed again after the quotes are removed: "\" a \"" gives "a".
    const WStringView argument = trim(stripQuotes(rest));
    command.argument.assign(argument.begin(), argument.end());
    return command;
}

ArgumentKind classifyArgument(WStringView path) {
    if (path.empty())
        return ArgumentKind::None;
    const auto attributes = fs::getAttributes(path);
    // An existing folder is a Folder before any extension test, so a folder named "x.zip" opens as
    // a folder.
    if (attributes && (*attributes & fs::attr::Directory) != 0)
        return ArgumentKind::Folder;
    // A path that goes on inside an archive: a folder there opens like any other.
    if (!attributes) {
        const core::ItemPtr item = core::itemOfPath(path);
        if (item && (item->attributes & fs::attr::Directory))
            return ArgumentKind::Folder;
    }
    if (hasExtension(path, u".zxf"))
        return ArgumentKind::Encrypted;
    if (hasExtension(path, u".reg"))
        return ArgumentKind::RegistryFile;
    if (hasExtension(path, u".zip"))
        return ArgumentKind::Archive;
    return ArgumentKind::OtherFile;
}

std::pair<WString, WString> splitPath(WStringView path) {
    const auto slash = path.find_last_of(u'\\');
    // A name without a backslash is placed in the root.
    if (slash == WStringView::npos)
        return {WString(u"\\"), WString(path)};
    WString folder(path.substr(0, slash));
    // In "\b.txt" the slash is at 0, so the empty folder part becomes "\".
    if (folder.empty())
        folder = u"\\";
    return {folder, WString(path.substr(slash + 1))};
}

}  // namespace zavro::explorer
