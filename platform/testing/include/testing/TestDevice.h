#pragma once

#include <filesystem>
#include <string>

#include "platform/base/WString.h"
#include "testing/TempDir.h"

namespace zavro::testing {

// A device of its own in a temporary folder (the process's device from now on): its store, a
// stand-in installation shown as \Windows, and helpers to lay out host files.
class TestDevice {
public:
    TestDevice();

    [[nodiscard]] std::filesystem::path store() const { return m_temp / "device" / "store"; }
    [[nodiscard]] std::filesystem::path install() const { return m_temp / "install"; }
    [[nodiscard]] std::filesystem::path temp() const { return m_temp.path(); }

    // A host folder outside the device, made for a mount.
    std::filesystem::path hostFolder(const std::string& name) const;

    static void writeHostFile(const std::filesystem::path& path, const std::string& content);
    static std::string readHostFile(const std::filesystem::path& path);
    // An executable script that appends each argument it is started with, one a line, to `out`:
    // a stand-in for a program whose start a test checks.
    static void writeArgumentRecorder(const std::filesystem::path& path,
                                      const std::filesystem::path& out);

private:
    TempDir m_temp;
};

// For messages of failed expectations.
std::string utf8(WStringView text);

}  // namespace zavro::testing
