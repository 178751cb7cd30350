#pragma once

#include <optional>
#include <string>

#include "ArchiveWriter.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/CodePage.h"

// Writes a new entry from a device file or folder: local header, data stored or deflated
// (RFC 1951, through zlib), optionally encrypted with the traditional cipher, then the CRC and
// sizes patched into the header.
//
// Failures: err::OpenFailed when the file cannot be opened, err::ReadFault when reading it
// fails, err::Cancelled when a progress report asked to stop; others from writing.
namespace zavro::zip {

struct NewEntry {
    WString sourcePath;  // device path of the file or folder
    WString storedName;  // "\" separators; folders end in "\"
    fs::FindData info;
};

struct EncodeOptions {
    int level = 5;
    std::optional<std::string> password;
    text::CodePage codePage = text::CodePage::Oem;
};

Result<void> writeNewEntry(ArchiveWriter& writer, const NewEntry& entry,
                           const EncodeOptions& options);

// Whether a name is stored without compression whatever the level (already compressed data).
[[nodiscard]] bool isStoredByName(WStringView name) noexcept;

}  // namespace zavro::zip
