/*
 * Keeps the device's mounts, each showing a host folder at a device path, reads and writes them as
 * "mounts.ini" in the device folder, and translates device paths to host paths and back. The table
 * in use is an immutable snapshot published through a mutex-guarded shared pointer. current()
 * reloads it whenever the device folder changes. Every change copies the current table, edits the
 * copy, saves it unless it is session-only, and then swaps it in, so callers keep the snapshot
 * they already hold. resolve picks the deepest mount containing a path, tries volume folders for
 * unclaimed top-level names, and then finds the host spelling of each remaining component.
 */
#include "platform/fs/MountTable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "HostFolder.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

namespace {

constexpr const char* kFileName = "mounts.ini";
// Written by format in place of the install folder's path and turned back into
// device::installFolder() by parse.
constexpr std::string_view kInstallToken = "{install}";
// createStore makes these folders only when they resolve inside the device folder.
constexpr WStringView kStandardFolders[] = {u"\\My Documents", u"\\Temp", u"\\Program Files",
                                            u"\\Windows\\Start Menu\\Programs",
                                            u"\\Windows\\AppMgr\\Install"};

// Spaces, tabs and carriage returns are trimmed, so files with CRLF line ends parse the same as LF
// files. A line that is all blanks gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// An unset variable and an empty one both give an empty path.
std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// The account name comes from the password database, else $USER, else is empty. An empty name
// makes defaults add no removable media folders.
std::string userName() {
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The user's documents folder as xdg-user-dirs records it, when it exists and is not $HOME.
std::optional<std::filesystem::path> documentsFolder(const std::filesystem::path& home) {
    // The config folder is XDG_CONFIG_HOME, else ~/.config. If user-dirs.dirs is missing, the loop
    // reads nothing and the result is nullopt.
    std::filesystem::path config = environmentPath("XDG_CONFIG_HOME");
    if (config.empty())
        config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (!line.starts_with(key))
            continue;
        std::string value(trim(std::string_view(line).substr(key.size())));
        // Strips the surrounding quotes and expands a leading "$HOME": "\"$HOME/Docs\"" becomes
        // "/home/u/Docs". The first line that names an existing absolute folder other than home
        // wins.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.starts_with("$HOME"))
            value = home.string() + value.substr(5);
        const std::filesystem::path folder(value);
        if (folder.is_absolute() && folder != home && host::isFolder(folder))
            return folder;
    }
    return std::nullopt;
}

// The number of components two absolute paths share at their start.
std::size_t commonComponents(const std::filesystem::path& a, const std::filesystem::path& b) {
    // For example, /a/b/c and /a/b/d share three components: "/", "a" and "b".
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(std::distance(a.begin(), ia));
}

std::size_t hostComponentCount(const std::filesystem::path& path) {
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

std::filesystem::path canonicalHost(const std::filesystem::path& path) {
    std::error_code ignored;
    // When weakly_canonical fails it returns an empty path, and the lexically normalized input is
    // used instead.
    std::filesystem::path result = std::filesystem::weakly_canonical(path, ignored);
    return result.empty() ? path.lexically_normal() : result;
}

// The mutex guards only the pointer and its reload. A table it points to is never changed after it
// is published.
struct CurrentTable {
    std::mutex mutex;
    std::shared_ptr<const MountTable> table;
};

CurrentTable& currentTable() {
    static CurrentTable instance;
    return instance;
}

// Creates the store and those standard folders that live in the device's own folder (and so
// are not shown from elsewhere by a mount).
void createStore(const MountTable& table) {
    std::error_code ignored;
    for (const WStringView folder : kStandardFolders) {
        auto location = table.resolve(folder);
        if (!location)
            continue;
        const std::filesystem::path& hostPath = location->hostPath;
        // The host path is inside the device folder when every component of the device folder
        // starts it. Errors while making folders are ignored.
        if (commonComponents(hostPath, table.deviceFolder()) ==
            hostComponentCount(table.deviceFolder())) {
            std::filesystem::create_directories(hostPath, ignored);
        }
    }
}

}  // namespace

std::shared_ptr<const MountTable> MountTable::current() {
    CurrentTable& current = currentTable();
    // The device folder is read on each call, so switching devices loads that device's table.
    // createStore runs on every load.
    const std::filesystem::path folder = device::deviceFolder();
    std::lock_guard lock(current.mutex);
    if (!current.table || current.table->deviceFolder() != folder) {
        // load fails only when writing a fresh default file fails. The defaults are then used
        // without a file.
        auto loaded = load(folder, device::isDefaultDevice());
        auto table = std::make_shared<MountTable>(
            loaded ? std::move(*loaded) : defaults(folder, device::isDefaultDevice()));
        createStore(*table);
        current.table = std::move(table);
    }
    return current.table;
}

Result<void> MountTable::addMount(Mount mount) {
    return addMount(std::move(mount), true);
}

Result<void> MountTable::addSessionMount(Mount mount) {
    mount.session = true;
    return addMount(std::move(mount), false);
}

Result<void> MountTable::addMount(Mount mount, bool save) {
    // The host folder must already exist. It is made absolute here so the mount does not depend on
    // a later working folder.
    mount.devicePath = ZTRY(normalizePath(mount.devicePath));
    if (!host::isFolder(mount.hostFolder))
        return Failure{err::PathNotFound};
    mount.hostFolder = std::filesystem::absolute(mount.hostFolder);
    auto table = std::make_shared<MountTable>(*current());
    table->add(std::move(mount));
    // Session mounts are never saved, and format skips them even when another change saves the
    // table.
    if (save)
        ZTRY(table->save());
    CurrentTable& current = currentTable();
    std::lock_guard lock(current.mutex);
    current.table = std::move(table);
    return {};
}

Result<void> MountTable::removeMount(WStringView devicePath) {
    auto table = std::make_shared<MountTable>(*current());
    // When nothing matches, the current table and the file stay as they were.
    if (!table->remove(devicePath))
        return Failure{err::PathNotFound};
    ZTRY(table->save());
    CurrentTable& current = currentTable();
    std::lock_guard lock(current.mutex);
    current.table = std::move(table);
    return {};
}

Result<MountTable> MountTable::load(const std::filesystem::path& deviceFolder, bool defaultDevice) {
    // A device without a mounts.ini gets the defaults written at once, so later edits to the file
    // have something to start from.
    std::ifstream in(deviceFolder / kFileName);
    if (!in) {
        MountTable table = defaults(deviceFolder, defaultDevice);
        ZTRY(table.save());
        return table;
    }
    std::ostringstream text;
    text << in.rdbuf();
    MountTable table = parse(text.str(), deviceFolder);
    // A device made before one of the writable places under \Windows existed gets it too.
    for (const Mount& place : writablePlacesUnderWindows(deviceFolder)) {
        // The check compares device paths exactly, while add replaces entries of the same path
        // regardless of case. So an entry spelled in another case is replaced by the standard one.
        if (std::none_of(table.m_mounts.begin(), table.m_mounts.end(),
                         [&](const Mount& m) { return m.devicePath == place.devicePath; }))
            table.add(place);
    }
    return table;
}

// Builds a fresh list on each call. load and defaults both use it.
std::vector<Mount> MountTable::writablePlacesUnderWindows(
    const std::filesystem::path& deviceFolder) {
    // \Windows shows the read-only installation; the start menu beneath it stays the device's,
    // and so do the packages the updater leaves for the package installer.
    return {
        {u"\\Windows\\Start Menu", deviceFolder / "store" / "Windows" / "Start Menu"},
        {u"\\Windows\\AppMgr\\Install", deviceFolder / "store" / "Windows" / "AppMgr" / "Install"}};
}

// Starts with root and \Windows, which is read-only and shows the installation, and then the
// writable places under \Windows. These win in resolve because they are deeper. Devices other than
// the default one stop there.
MountTable MountTable::defaults(const std::filesystem::path& deviceFolder, bool defaultDevice) {
    MountTable table;
    table.m_deviceFolder = deviceFolder;
    table.add({u"\\", deviceFolder / "store"});
    table.add({u"\\Windows", device::installFolder(), true});
    for (Mount& place : writablePlacesUnderWindows(deviceFolder))
        table.add(std::move(place));
    if (!defaultDevice)
        return table;
    std::filesystem::path home = environmentPath("HOME");
    if (home.empty())
        return table;
    if (auto documents = documentsFolder(home))
        table.add({u"\\My Documents", *documents});
    table.add({u"\\Home", home, false, true});
    const std::string user = userName();
    if (!user.empty()) {
        // Both entries share the device path "\*". add replaces an earlier mount of the same path
        // only when the new one is not a volume folder.
        table.add({u"\\*", std::filesystem::path("/media") / user, false, true});
        table.add({u"\\*", std::filesystem::path("/run/media") / user, false, true});
    }
    return table;
}

MountTable MountTable::parse(std::string_view text, const std::filesystem::path& deviceFolder) {
    MountTable table;
    table.m_deviceFolder = deviceFolder;
    std::optional<Mount> section;
    // A section without a "host" line is dropped. A header whose name does not normalize opens no
    // section, so its keys are ignored.
    const auto finish = [&] {
        if (section && !section->hostFolder.empty())
            table.add(std::move(*section));
        section.reset();
    };
    std::istringstream in{std::string(text)};
    std::string rawLine;
    while (std::getline(in, rawLine)) {
        const std::string_view line = trim(rawLine);
        // Blank lines and lines starting with '#' or ';' are comments.
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            finish();
            const WString name = text::fromUtf8(line.substr(1, line.size() - 2));
            auto normalized = normalizePath(name);
            // "\*" is kept exactly as written rather than passed through normalizePath.
            if (name == u"\\*") {
                section = Mount{name, {}};
            } else if (normalized) {
                section = Mount{*normalized, {}};
            }
            continue;
        }
        const auto equals = line.find('=');
        // Key lines outside any section and lines without '=' are ignored.
        if (!section || equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (key == "host") {
            if (value == kInstallToken) {
                section->hostFolder = device::installFolder();
            } else {
                const std::filesystem::path host(value);
                // A relative host is taken from the device folder, so "store" becomes
                // <device>/store.
                section->hostFolder = host.is_absolute() ? host : deviceFolder / host;
            }
        } else if (key == "remote") {
            section->remote = text::fromUtf8(value);
        } else if (key == "options") {
            std::istringstream options{std::string(value)};
            std::string option;
            while (std::getline(options, option, ',')) {
                const std::string_view name = trim(option);
                // Options are separated by commas and unknown names are ignored. Flags are only
                // ever set, so repeated options lines add up.
                section->rom |= name == "rom";
                section->storageCard |= name == "card";
                section->noXattr |= name == "noxattr";
            }
        }
    }
    finish();
    // A root mount always exists: a file without a "[\]" section gets root from <device>/store.
    const bool hasRoot = std::any_of(table.m_mounts.begin(), table.m_mounts.end(),
                                     [](const Mount& m) { return m.devicePath == u"\\"; });
    if (!hasRoot)
        table.add({u"\\", deviceFolder / "store"});
    return table;
}

std::string MountTable::format() const {
    std::ostringstream out;
    out << "# The folders this device shows, each from a host folder.\n"
           "# host: an absolute path, a path relative to this folder, or {install} for the\n"
           "#       installed programs.\n"
           "# options: rom (read-only, files carry the ROM attribute), card (a storage card),\n"
           "#          noxattr (attributes beyond read-only are not stored).\n"
           "# remote: the share a network drive shows (\\\\HOST\\share).\n"
           "# [\\*] makes every folder inside its host folder a storage card of that name.\n";
    const std::filesystem::path install = device::installFolder();
    for (const Mount& mount : m_mounts) {
        if (mount.session)
            continue;
        out << "\n[" << text::toUtf8(mount.devicePath) << "]\nhost = ";
        // A host inside the device folder is written relative to it, so <device>/store is written
        // as "store". A relative path that is empty or starts with ".." means the host is outside,
        // and the absolute path is written instead.
        const std::filesystem::path relative = mount.hostFolder.lexically_relative(m_deviceFolder);
        if (mount.hostFolder == install) {
            out << kInstallToken;
        } else if (!relative.empty() && *relative.begin() != "..") {
            out << relative.string();
        } else {
            out << mount.hostFolder.string();
        }
        out << '\n';
        if (!mount.remote.empty())
            out << "remote = " << text::toUtf8(mount.remote) << '\n';
        std::vector<std::string_view> options;
        if (mount.rom)
            options.push_back("rom");
        if (mount.storageCard)
            options.push_back("card");
        if (mount.noXattr)
            options.push_back("noxattr");
        if (!options.empty()) {
            out << "options = ";
            for (std::size_t i = 0; i < options.size(); ++i)
                out << (i ? ", " : "") << options[i];
            out << '\n';
        }
    }
    return out.str();
}

// The text is written to "mounts.ini.new" and renamed over the target, so a failed write leaves
// the old file whole. An error making the folder shows up when the file is opened or renamed.
Result<void> MountTable::save() const {
    std::error_code error;
    std::filesystem::create_directories(m_deviceFolder, error);
    const std::filesystem::path target = m_deviceFolder / kFileName;
    const std::filesystem::path temporary = m_deviceFolder / (std::string(kFileName) + ".new");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << format();
        // A failed open or write leaves the stream failed, so flush() reports it as CantWrite.
        if (!out.flush())
            return Failure{err::CantWrite};
    }
    std::filesystem::rename(temporary, target, error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    return {};
}

// Any earlier mount with the same device path, compared without case, is replaced, so the last
// definition wins. Volume folders are always kept, and so is every earlier mount when the new one
// is a volume folder.
void MountTable::add(Mount mount) {
    if (!mount.isVolumeFolder())
        remove(mount.devicePath);
    m_mounts.push_back(std::move(mount));
}

bool MountTable::remove(WStringView devicePath) {
    const auto removed = std::erase_if(m_mounts, [&](const Mount& m) {
        return !m.isVolumeFolder() && text::equalsNoCase(m.devicePath, devicePath);
    });
    return removed != 0;
}

Result<HostLocation> MountTable::resolve(WStringView devicePath, Spelling spelling) const {
    HostLocation location;
    location.devicePath = ZTRY(normalizePath(devicePath));
    const std::vector<WString> components = pathComponents(location.devicePath);

    const Mount* best = nullptr;
    std::size_t bestDepth = 0;
    for (const Mount& mount : m_mounts) {
        if (mount.isVolumeFolder() || !isPathWithin(location.devicePath, mount.devicePath)) {
            continue;
        }
        const std::size_t depth = componentCount(mount.devicePath);
        if (!best || depth > bestDepth) {
            best = &mount;
            bestDepth = depth;
        }
    }
    if (!best)
        return Failure{err::PathNotFound};
    std::filesystem::path hostPath = best->hostFolder;
    location.rom = best->rom;
    location.noXattr = best->noXattr;
    // A path is a mount point only when it names the mount's own device path, and root never
    // counts as one.
    location.isMountPoint = bestDepth > 0 && bestDepth == components.size();
    location.isStorageCard = location.isMountPoint && best->storageCard;
    // For a share, the remote path is the share followed by the remaining components joined with
    // backslashes, and the host path is built from them without any lookups.
    if (!best->remote.empty()) {
        location.remote = best->remote;
        for (std::size_t i = bestDepth; i < components.size(); ++i)
            location.remote += u"\\" + components[i];
        // Nothing below the share is on the host: the redirector answers for it.
        location.hostPath = hostPath;
        for (std::size_t i = bestDepth; i < components.size(); ++i)
            location.hostPath /= text::toUtf8(components[i]);
        return location;
    }

    // A top-level name that no mount claims may be a removable volume.
    if (bestDepth == 0 && !components.empty()) {
        // The first volume folder whose host folder holds a folder of that name, as spelled by
        // findName, supplies the volume. A plain file of that name is passed over.
        for (const Mount& volumes : m_mounts) {
            if (!volumes.isVolumeFolder())
                continue;
            if (auto name = host::findName(volumes.hostFolder, components[0])) {
                if (!host::isFolder(volumes.hostFolder / *name))
                    continue;
                hostPath = volumes.hostFolder / *name;
                location.rom = volumes.rom;
                location.noXattr = volumes.noXattr;
                location.isMountPoint = components.size() == 1;
                location.isStorageCard = location.isMountPoint && volumes.storageCard;
                bestDepth = 1;
                break;
            }
        }
    }

    // Most paths are spelled as the host spells them: one lookup of the whole path, or of its
    // folder, settles them without comparing names one component at a time.
    std::size_t start = bestDepth;
    if (start < components.size()) {
        // Spelled out as one string: appending to a host path component by component costs
        // more than the lookup itself on a tree of small files.
        std::string exact = hostPath.native();
        const auto append = [&exact](WStringView name) {
            // Avoids a doubled slash when the host path already ends in '/', as root "/" does.
            if (exact.empty() || exact.back() != '/')
                exact += '/';
            exact += text::toUtf8(name);
        };
        for (std::size_t i = start; i + 1 < components.size(); ++i)
            append(components[i]);
        const std::size_t folderLength = exact.size();
        append(components.back());
        // With AsSpelled the host is not asked at all. Otherwise one existence check of the whole
        // path settles it.
        if (spelling == Spelling::AsSpelled || host::exists(exact)) {
            location.hostPath = std::move(exact);
            return location;
        }
        // When more than one component remains and the folder exists as spelled, only the last
        // name is searched. For \Temp\a\B.TXT, with <store>/Temp/a present, only "B.TXT" is looked
        // up.
        if (components.size() - start > 1) {
            exact.resize(folderLength);
            if (host::isFolder(exact)) {
                hostPath = std::move(exact);
                start = components.size() - 1;
            }
        }
    }
    // Walks one component at a time from start. After the first name not found, the rest are
    // appended as given without lookups. parentExists records whether every component before the
    // last was found.
    bool found = true;
    for (std::size_t i = start; i < components.size(); ++i) {
        if (i + 1 == components.size())
            location.parentExists = found;
        std::optional<std::string> name;
        if (found)
            name = host::findName(hostPath, components[i]);
        found = name.has_value();
        hostPath /= found ? *name : text::toUtf8(components[i]);
    }
    location.hostPath = std::move(hostPath);
    return location;
}

std::optional<WString> MountTable::toDevicePath(const std::filesystem::path& hostPath) const {
    // The target is made absolute and canonical so it compares like the canonicalized mount
    // folders.
    const std::filesystem::path target = canonicalHost(std::filesystem::absolute(hostPath));
    std::optional<WString> best;
    std::size_t bestDepth = 0;
    const auto consider = [&](const std::filesystem::path& folder, WStringView devicePath) {
        const std::size_t depth = hostComponentCount(folder);
        if (commonComponents(folder, target) != depth || (best && depth <= bestDepth))
            return;
        WString result(devicePath);
        auto rest = target.begin();
        std::advance(rest, static_cast<std::ptrdiff_t>(depth));
        for (; rest != target.end(); ++rest) {
            // Skips empty elements, such as the one a trailing slash leaves.
            if (rest->empty())
                continue;
            result = joinPath(result, text::fromUtf8(rest->string()));
        }
        best = std::move(result);
        bestDepth = depth;
    };
    for (const Mount& mount : m_mounts) {
        const std::filesystem::path folder = canonicalHost(mount.hostFolder);
        if (!mount.isVolumeFolder()) {
            consider(folder, mount.devicePath);
            continue;
        }
        const std::size_t depth = hostComponentCount(folder);
        // The target must lie strictly below the volume folder. Its first component below names
        // the volume, which maps to "\<name>".
        if (commonComponents(folder, target) != depth || hostComponentCount(target) <= depth)
            continue;
        auto card = target.begin();
        std::advance(card, static_cast<std::ptrdiff_t>(depth));
        consider(folder / *card, joinPath(u"\\", text::fromUtf8(card->string())));
    }
    return best;
}

std::vector<MountPoint> MountTable::mountPointsIn(WStringView folder) const {
    // Named mounts first: they win over volumes of the same name, as in resolve().
    std::vector<MountPoint> points;
    // Lists mounts whose parent is the folder, compared without case. Root is left out as it is no
    // folder's child.
    for (const Mount& mount : m_mounts) {
        if (!mount.isVolumeFolder() && mount.devicePath != u"\\" &&
            text::equalsNoCase(parentPath(mount.devicePath), folder)) {
            points.push_back(
                {WString(pathName(mount.devicePath)), mount.hostFolder, mount.storageCard});
        }
    }
    // Volumes appear only at root, since they are top-level names in resolve.
    if (folder != u"\\")
        return points;
    for (const Mount& mount : m_mounts) {
        if (!mount.isVolumeFolder())
            continue;
        auto names = host::listFolder(mount.hostFolder);
        if (!names)
            continue;
        for (const std::string& name : *names) {
            // Names starting with '.' and entries that are not folders are not shown as volumes.
            if (name.starts_with('.') || !host::isFolder(mount.hostFolder / name))
                continue;
            points.push_back({text::fromUtf8(name), mount.hostFolder / name, mount.storageCard});
        }
    }
    return points;
}

}  // namespace zavro::fs
