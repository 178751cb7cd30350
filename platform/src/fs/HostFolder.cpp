/*
 * Lists and looks up host folders. OpenFolder holds an open directory stream whose entries are
 * sorted into links and folders by the type readdir reports, asking fstatat relative to the
 * folder's descriptor only when needed; names and listFolder keep just the names. findName finds a
 * host spelling for a device name; exists and isFolder answer by lstat and stat.
 */
#include "HostFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::fs::host {

Result<OpenFolder> OpenFolder::open(const std::filesystem::path& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return lastFailure();
    return OpenFolder(dir);
}

std::vector<OpenFolder::Entry> OpenFolder::entries() {
    std::vector<Entry> entries;
    // Reads on from the stream's current position without rewinding, so a second call on the same
    // folder returns nothing.
    while (const dirent* entry = readdir(m_dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool link = entry->d_type == DT_LNK;
        bool folder = entry->d_type == DT_DIR;
        // Some file systems leave the type unknown, and a link's type is its target's: ask.
        struct stat info;
        if (entry->d_type == DT_UNKNOWN &&
            fstatat(dirfd(m_dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            link = S_ISLNK(info.st_mode);
            folder = S_ISDIR(info.st_mode);
        }
        // Following the link decides whether its target is a folder; a link whose target cannot be
        // reached is dangling.
        const bool leads = link && fstatat(dirfd(m_dir.get()), entry->d_name, &info, 0) == 0;
        if (leads)
            folder = S_ISDIR(info.st_mode);
        entries.push_back({std::string(name), link, folder, link && !leads});
    }
    return entries;
}

std::vector<std::string> OpenFolder::names() {
    std::vector<std::string> names;
    for (Entry& entry : entries())
        names.push_back(std::move(entry.name));
    return names;
}

Result<std::vector<std::string>> listFolder(const std::filesystem::path& folder) {
    return ZTRY(OpenFolder::open(folder)).names();
}

std::optional<std::string> findName(const std::filesystem::path& folder, WStringView name) {
    std::string exact = text::toUtf8(name);
    if (host::exists(folder / exact))
        return exact;
    auto names = listFolder(folder);
    if (!names)
        return std::nullopt;
    for (std::string& candidate : *names) {
        // Of several names that differ only in case, the first in listing order wins.
        if (text::equalsNoCase(text::fromUtf8(candidate), name))
            return std::move(candidate);
    }
    return std::nullopt;
}

bool exists(const std::filesystem::path& path) noexcept {
    struct stat info;
    // lstat does not follow links, so a dangling link exists.
    return lstat(path.c_str(), &info) == 0;
}

bool isFolder(const std::filesystem::path& path) noexcept {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace zavro::fs::host
