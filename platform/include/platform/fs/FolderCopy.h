#pragma once

#include <optional>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"

namespace zavro::fs {

// Copies the files of one folder into a folder the caller has just made: both are found on the
// host and opened once, and each file is then named in them, with no device path to resolve and
// no search of the new folder for its name in other case (as NewName::InNewFolder does).
class FolderCopy {
public:
    // Nothing where the folders are not both plain host folders (a network drive, a target in
    // ROM): copyFile by path answers for those.
    [[nodiscard]] static std::optional<FolderCopy> open(WStringView sourceFolder,
                                                        WStringView targetFolder);

    FolderCopy(FolderCopy&& other) noexcept;
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;
    FolderCopy& operator=(FolderCopy&&) = delete;
    ~FolderCopy();

    // As copyFile(source\name, target\name, true, progress, NewName::InNewFolder).
    Result<void> copyFile(WStringView name, const CopyProgress& progress = {});

private:
    FolderCopy(HostLocation source, HostLocation target, int sourceFd, int targetFd) noexcept;

    HostLocation m_source;
    HostLocation m_target;
    int m_sourceFd;
    int m_targetFd;
};

}  // namespace zavro::fs
