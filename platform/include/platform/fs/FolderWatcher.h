#pragma once

#include <map>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Change notifications for a set of device folders (inotify). Poll descriptor() for input,
// then ask changedFolders() which of the watched folders changed: an item was created,
// deleted, renamed, written or had its attributes changed, or the folder itself went.
namespace zavro::fs {

class FolderWatcher {
public:
    [[nodiscard]] static Result<FolderWatcher> create();

    FolderWatcher(FolderWatcher&& other) noexcept;
    FolderWatcher& operator=(FolderWatcher&& other) noexcept;
    ~FolderWatcher();

    // Watches a device folder; the root also watches the folders its storage cards come from.
    Result<void> watch(WStringView folder);
    void unwatch(WStringView folder);

    [[nodiscard]] int descriptor() const noexcept { return m_fd; }

    // Reads what is pending without waiting; each changed folder once.
    [[nodiscard]] std::vector<WString> changedFolders();

private:
    explicit FolderWatcher(int fd) noexcept : m_fd(fd) {}

    int m_fd = -1;
    std::map<int, WString> m_folders;  // watch descriptor -> normalised device folder
};

}  // namespace zavro::fs
