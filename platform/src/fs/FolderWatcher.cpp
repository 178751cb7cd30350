/*
 * Reports which device folders changed, through one nonblocking inotify descriptor. watch resolves
 * a device path to its host folder, and for the root also to each volume folder in the mount
 * table, then maps every resulting watch descriptor to that device path. changedFolders drains
 * pending events into those paths, and unwatch drops watches by path without regard to case. A
 * moved-from watcher holds -1 and closes nothing.
 */
#include "platform/fs/FolderWatcher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

#include "HostFolder.h"
#include "HostItem.h"
#include "platform/text/Case.h"

namespace zavro::fs {

namespace {

constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

Result<FolderWatcher> FolderWatcher::create() {
    // Nonblocking, so the read loop in changedFolders stops once the queue is empty instead of
    // waiting.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return host::lastFailure();
    return FolderWatcher(fd);
}

FolderWatcher::FolderWatcher(FolderWatcher&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_folders(std::move(other.m_folders)) {}

FolderWatcher& FolderWatcher::operator=(FolderWatcher&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_folders = std::move(other.m_folders);
    }
    return *this;
}

FolderWatcher::~FolderWatcher() {
    if (m_fd >= 0)
        close(m_fd);
}

Result<void> FolderWatcher::watch(WStringView folder) {
    const HostLocation location = ZTRY(host::locate(folder));
    std::vector<std::filesystem::path> hostFolders{location.hostPath};
    // The root's items are volume folders kept elsewhere on the host, so each is watched too and
    // reported as the root.
    if (location.devicePath == u"\\") {
        for (const Mount& mount : MountTable::current()->mounts()) {
            if (mount.isVolumeFolder() && host::isFolder(mount.hostFolder)) {
                hostFolders.push_back(mount.hostFolder);
            }
        }
    }
    for (const std::filesystem::path& hostFolder : hostFolders) {
        const int wd = inotify_add_watch(m_fd, hostFolder.c_str(), kEvents | IN_ONLYDIR);
        if (wd < 0)
            return errno == ENOENT ? host::missing(location) : host::lastFailure();
        // Reported as the device names it, whatever case the caller used.
        m_folders[wd] =
            MountTable::current()->toDevicePath(location.hostPath).value_or(location.devicePath);
    }
    return {};
}

void FolderWatcher::unwatch(WStringView folder) {
    // Every watch under the path goes, such as the root's several volume watches.
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (text::equalsNoCase(it->second, folder)) {
            inotify_rm_watch(m_fd, it->first);
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<WString> FolderWatcher::changedFolders() {
    std::vector<WString> changed;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        const ssize_t length = read(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            // Each record is the fixed header followed by len bytes of name.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = m_folders.find(event->wd);
            if (folder == m_folders.end())
                continue;
            // A folder is listed once, however many events it had.
            if (std::find(changed.begin(), changed.end(), folder->second) == changed.end()) {
                changed.push_back(folder->second);
            }
            // The kernel has ended this watch, as when its folder is deleted, so its entry goes;
            // this last change is still reported.
            if (event->mask & IN_IGNORED)
                m_folders.erase(folder);
        }
    }
    return changed;
}

}  // namespace zavro::fs
