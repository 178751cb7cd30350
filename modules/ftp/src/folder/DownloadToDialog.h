#pragma once

#include <optional>

#include "ftp/FtpOptions.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// "Загрузить в...": the folder to download into and the transfer options for this download.
namespace zavro::ftpsites {

struct DownloadChoice {
    WString folder;
    ftp::FtpOptions options;
};

// The choice, preset with the folder and options given; nothing when cancelled.
[[nodiscard]] std::optional<DownloadChoice> askDownloadTarget(
    ui::WindowHandle owner, const DownloadChoice& preset) noexcept;

}  // namespace zavro::ftpsites
