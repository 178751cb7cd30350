#pragma once

#include <optional>

#include "core/ShellFolder.h"
#include "platform/sys/Library.h"

// The core's binding to the archive module (registration "ZIPShell"): archive files met in the
// file system are enumerated and handled by its folder. The library is loaded on first need and
// stays until the core's ZShellDestroyModule or the end of the process; a failed load is not
// tried again.
namespace zavro::core {

class ArchiveModule {
public:
    // The module is installed while its registered library file exists.
    [[nodiscard]] bool isInstalled();
    // The module's folder, loading the library on first use; null when it cannot be had.
    [[nodiscard]] ZShellFolder* folder();
    // Calls the module's ZShellDestroyModule and unloads it.
    void unload(ZWindowHandle mainWindow) noexcept;
    // Archive files stop being archive items for the rest of the process.
    void markNotInstalled() noexcept { m_disabled = true; }

private:
    std::optional<sys::Library> m_library;
    ZShellFolder* m_folder = nullptr;
    bool m_failed = false;
    bool m_disabled = false;
};

[[nodiscard]] ArchiveModule& archiveModule();

}  // namespace zavro::core
