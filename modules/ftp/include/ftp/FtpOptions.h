#pragma once

#include "ftp/FtpConnection.h"
#include "platform/base/Result.h"

// The transfer options of the process, kept under "Software\Zavro\FTP" of the local machine.
namespace zavro::ftp {

enum class DownloadAction { Ask = 0, Overwrite = 1, Resume = 2, Skip = -1 };
enum class IncompleteAction { ReconnectAndResume = 0, Keep = 1, Delete = 2 };
enum class TypeChoice { Automatic = 0, Image = 1, Ascii = 2 };

struct FtpOptions {
    DownloadAction downloadAction = DownloadAction::Ask;
    IncompleteAction incompleteAction = IncompleteAction::ReconnectAndResume;
    TypeChoice type = TypeChoice::Automatic;

    // The stored options; missing or unknown values keep their defaults.
    [[nodiscard]] static FtpOptions load();
    Result<void> save() const;
};

// The representation type for a file: automatic picks ASCII for the text extensions (TXT,
// HTML, C, ...) and image for every other name.
[[nodiscard]] TransferType transferTypeFor(TypeChoice choice, WStringView name);

}  // namespace zavro::ftp
