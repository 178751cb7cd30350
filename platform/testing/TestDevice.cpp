/*
 * Sets up a device in a temporary folder: an install folder holding QuickView.exe, named by
 * ZAVRO_INSTALL_DIR, and the device folder set for the process, with the mount table loaded so
 * that its store exists. Host files are written and read as raw bytes, and parent folders are made
 * as needed.
 */
#include "testing/TestDevice.h"

#include <fstream>
#include <stdlib.h>

#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"

namespace zavro::testing {

TestDevice::TestDevice() {
    std::filesystem::create_directories(m_temp / "install");
    writeHostFile(m_temp / "install" / "QuickView.exe", "program");
    // The last argument 1 overwrites any value already set.
    setenv("ZAVRO_INSTALL_DIR", (m_temp / "install").c_str(), 1);
    device::setDeviceFolder(m_temp / "device");
    // Loading the table makes the store.
    static_cast<void>(fs::MountTable::current());
}

std::filesystem::path TestDevice::hostFolder(const std::string& name) const {
    std::filesystem::create_directories(m_temp / name);
    return m_temp / name;
}

void TestDevice::writeHostFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string TestDevice::readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void TestDevice::writeArgumentRecorder(const std::filesystem::path& path,
                                       const std::filesystem::path& out) {
    // Each argument goes on a line of its own: started with "a b" and "c", the script appends the
    // two lines a b and c.
    writeHostFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + out.string() + "'\n");
    // Replacing the mode with owner read, write and execute makes the script runnable.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string utf8(WStringView text) {
    return text::toUtf8(text);
}

}  // namespace zavro::testing
