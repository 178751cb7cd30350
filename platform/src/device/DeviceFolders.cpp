/*
 * Works out the folders a device uses: its data folder, a runtime folder and the install folder.
 * deviceFolder prefers a folder set with setDeviceFolder, then ZAVRO_DEVICE, then a zavro/device
 * folder under the user's data folder. The mutex guards only the folder stored by setDeviceFolder.
 */
#include "platform/device/DeviceFolders.h"

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>

namespace zavro::device {

namespace {

std::mutex g_mutex;
std::filesystem::path g_deviceFolder;

std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one are treated alike.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path defaultDeviceFolder() {
    std::filesystem::path data = fromEnvironment("XDG_DATA_HOME");
    if (data.empty()) {
        std::filesystem::path home = fromEnvironment("HOME");
        if (home.empty())
            home = "/tmp";
        // With HOME=/home/u and no XDG_DATA_HOME, this gives /home/u/.local/share/zavro/device.
        data = home / ".local" / "share";
    }
    return data / "zavro" / "device";
}

}  // namespace

std::filesystem::path deviceFolder() {
    std::lock_guard lock(g_mutex);
    if (!g_deviceFolder.empty())
        return g_deviceFolder;
    const std::filesystem::path chosen = fromEnvironment("ZAVRO_DEVICE");
    // The chosen folder is made absolute against the current directory at the time of this call.
    return chosen.empty() ? defaultDeviceFolder() : std::filesystem::absolute(chosen);
}

void setDeviceFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    g_deviceFolder = std::filesystem::absolute(folder);
}

bool isDefaultDevice() {
    return deviceFolder() == defaultDeviceFolder();
}

std::filesystem::path runtimeFolder() {
    const std::filesystem::path device = deviceFolder();
    std::filesystem::path folder;
    const std::filesystem::path runtime = fromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && std::filesystem::is_directory(runtime)) {
        // One folder per device, so that two devices of one user never see each other's windows.
        const std::size_t hash = std::hash<std::string>{}(device.string());
        folder = runtime / ("zavro-" + std::to_string(hash));
    } else {
        folder = device / "run";
    }
    std::error_code ignored;
    // Errors are ignored, so the returned folder may not exist.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path installFolder() {
    const std::filesystem::path chosen = fromEnvironment("ZAVRO_INSTALL_DIR");
    if (!chosen.empty())
        return chosen;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The executable's own folder counts only if NamespaceCore.dll sits beside it; otherwise the
    // build-time default is used.
    if (!error && std::filesystem::exists(self.parent_path() / "NamespaceCore.dll", error)) {
        return self.parent_path();
    }
    return ZAVRO_DEFAULT_INSTALL_DIR;
}

}  // namespace zavro::device
