#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The dialog "Загрузка..." over a package download: the file, how far it has come, and
// "Отмена". Downloads run on the window's thread, so each report also keeps the screen alive.
namespace zavro::installer {

class DownloadProgress {
public:
    explicit DownloadProgress(ui::WindowHandle owner) noexcept : m_owner(owner) {}
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;
    ~DownloadProgress();

    // False once the user cancelled. Small packages show no dialog.
    bool report(WStringView file, std::uint64_t received, std::uint64_t total) noexcept;

private:
    ui::WindowHandle m_owner;
    ui::WindowHandle m_dialog = ui::kNoWindow;
    WString m_file;
    std::uint32_t m_lastDrawn = 0;
    bool m_cancelled = false;
};

}  // namespace zavro::installer
