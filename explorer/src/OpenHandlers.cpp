/*
 * Builds the lists of programs offered for opening a file, and stores chosen handlers in the
 * registry under LocalMachine. There is one subkey per lowercased extension, whose values map a
 * display name to a program path. recommendedHandlers puts the associated program first and adds
 * remembered handlers whose files exist, with no path listed twice, case ignored. allPrograms
 * reads the Start menu and Programs shortcuts, drops non-.exe and listed targets, and sorts by
 * name. otherPrograms takes the recommended ones away and writes the first recommended one back as
 * a handler.
 */
#include "OpenHandlers.h"

#include <algorithm>

#include "FileAssociations.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Shortcut.h"
#include "platform/text/Case.h"
#include "support/SpecialFolders.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kHandlersKey = u"Software\\Zavro\\Explorer\\OpenHandlers";

// File names left out of allPrograms, compared without case.
constexpr WStringView kExcluded[] = {
    u"tmail.exe",        u"shfind.exe",  u"repllog.exe", u"remnet.exe",      u"pegterm.exe",
    u"NavPointMode.exe", u"mstsc40.exe", u"iTask.exe",   u"iPAQ Backup.exe", u"HOW DO I.exe",
    u"home.exe",         u"dlagent.exe", u"calc.exe",    u"backup.exe",
};

bool programExists(WStringView path) {
    const auto attributes = fs::getAttributes(path);
    return attributes && !(*attributes & fs::attr::Directory);
}

// A path counts as excluded when its file name does not end in .exe (case ignored) or equals a
// listed name. For example, "\Windows\notes.txt" is excluded for its extension alone.
bool excluded(WStringView path) {
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name.
    const WStringView name = path.substr(path.find_last_of(u'\\') + 1);
    return !text::endsWithNoCase(name, u".exe") ||
           std::any_of(std::begin(kExcluded), std::end(kExcluded),
                       [name](WStringView each) { return text::equalsNoCase(each, name); });
}

WString handlerKey(WStringView extension) {
    return WString(kHandlersKey) + u"\\." + text::toLower(extension);
}

bool byName(const ProgramEntry& a, const ProgramEntry& b) {
    return text::compareNoCase(a.name, b.name) < 0;
}

}  // namespace

// Only a dot after the first character cuts the name: ".profile" stays ".profile", and
// "\A\b.c.exe" gives "b.c".
WString programDisplayName(WStringView path) {
    WStringView name = path.substr(path.find_last_of(u'\\') + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot != WStringView::npos && dot > 0)
        name = name.substr(0, dot);
    return WString(name);
}

// Unlike programDisplayName, a leading dot counts here: ".profile" gives "profile", and "readme"
// gives an empty view.
WStringView fileExtension(WStringView path) {
    const WStringView name = path.substr(path.find_last_of(u'\\') + 1);
    const std::size_t dot = name.rfind(u'.');
    return dot == WStringView::npos ? WStringView() : name.substr(dot + 1);
}

// Refused input returns false before anything is written.
bool addOpenHandler(WStringView extension, WStringView name, WStringView program) {
    if (extension.empty() || name.empty() || name.size() > kMaxHandlerName ||
        program.size() > kMaxProgramPath)
        return false;
    return registry::writeString(registry::RootKey::LocalMachine, handlerKey(extension), name,
                                 program)
        .ok();
}

std::vector<ProgramEntry> recommendedHandlers(WStringView extension) {
    std::vector<ProgramEntry> entries;
    if (const auto program = associatedProgram(extension))
        entries.push_back({*program, programDisplayName(*program)});
    if (extension.empty())
        return entries;
    auto key = registry::openKey(registry::RootKey::LocalMachine, handlerKey(extension));
    // Values are read in index order until enumValue fails; when the key cannot be opened, the
    // loop never runs.
    for (std::uint32_t index = 0; key; ++index) {
        const auto value = key->enumValue(index);
        if (!value)
            break;
        const auto path = registry::readString(*key, value->name);
        if (!path || path->size() > kMaxProgramPath || !programExists(*path))
            continue;
        // A remembered handler for the association's own program does not add an entry; it only
        // gives that first entry the stored name.
        if (!entries.empty() && text::equalsNoCase(entries.front().path, *path)) {
            entries.front().name = value->name;
            continue;
        }
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            return text::equalsNoCase(e.path, *path);
        });
        if (!listed)
            entries.push_back({*path, value->name});
    }
    return entries;
}

std::vector<ProgramEntry> allPrograms() {
    std::vector<ProgramEntry> entries;
    for (int folder : {support::folder::StartMenu, support::folder::Programs}) {
        const auto path = support::getSpecialFolderPath(folder);
        if (!path)
            continue;
        const auto listing = fs::FileFinder::list(*path, u"*.lnk");
        if (!listing)
            continue;
        for (const fs::FindData& item : *listing) {
            const auto shortcut = sys::readShortcut(fs::joinPath(*path, item.name));
            if (!shortcut)
                continue;
            WString target = shortcut->target;
            // A target without a backslash is taken to lie in \Windows.
            if (target.find(u'\\') == WString::npos)
                target = u"\\Windows\\" + target;
            if (excluded(target) || !programExists(target))
                continue;
            const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                return text::equalsNoCase(e.path, target);
            });
            if (!listed)
                entries.push_back({target, programDisplayName(item.name)});
        }
    }
    std::sort(entries.begin(), entries.end(), byName);
    return entries;
}

std::vector<ProgramEntry> otherPrograms(WStringView extension,
                                        std::vector<ProgramEntry>& recommended) {
    std::vector<ProgramEntry> others;
    for (ProgramEntry& program : allPrograms()) {
        const auto same = std::find_if(recommended.begin(), recommended.end(), [&](const auto& e) {
            return text::equalsNoCase(e.path, program.path);
        });
        // Only the first recommended entry takes the shortcut's name; any other match is simply
        // left out of the result.
        if (same != recommended.end() && same == recommended.begin())
            same->name = program.name;
        if (same == recommended.end())
            others.push_back(std::move(program));
    }
    // The first recommended entry, possibly renamed above, is stored under its name, so
    // recommendedHandlers finds it as a remembered handler while its program exists.
    if (!recommended.empty())
        (void)addOpenHandler(extension, recommended.front().name, recommended.front().path);
    return others;
}

}  // namespace zavro::explorer
