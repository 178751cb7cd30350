#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ftp/FtpConnection.h"

namespace zavro::cli {

// The parts of ftp://[user[:password]@]host[:port]/path, percent-escapes decoded.
struct FtpUrl {
    ftp::ConnectSettings settings;
    WString path;  // "/" when the URL names none
};
[[nodiscard]] std::optional<FtpUrl> parseFtpUrl(std::string_view url);

// zavro ftp ls|get|put ...
int runFtpCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
