#pragma once

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"
#include "testing/TempDir.h"

namespace zavro::testing {

// A device of its own in a temporary folder: the store, a stand-in installation shown as
// \Windows, and helpers to lay out host files.
class TestDevice {
public:
    TestDevice() {
        std::filesystem::create_directories(m_temp / "install");
        writeHostFile(m_temp / "install" / "QuickView.exe", "program");
        setenv("ZAVRO_INSTALL_DIR", (m_temp / "install").c_str(), 1);
        device::setDeviceFolder(m_temp / "device");
        // Loading the table makes the store.
        static_cast<void>(fs::MountTable::current());
    }

    [[nodiscard]] std::filesystem::path store() const { return m_temp / "device" / "store"; }
    [[nodiscard]] std::filesystem::path install() const { return m_temp / "install"; }
    [[nodiscard]] std::filesystem::path temp() const { return m_temp.path(); }

    // A host folder outside the device, made for a mount.
    std::filesystem::path hostFolder(const std::string& name) const {
        std::filesystem::create_directories(m_temp / name);
        return m_temp / name;
    }

    static void writeHostFile(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string readHostFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    TempDir m_temp;
};

inline std::string utf8(WStringView text) {
    return text::toUtf8(text);
}

}  // namespace zavro::testing
