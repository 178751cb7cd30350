#pragma once

#include <cstdint>
#include <string>

#include "ZipRecords.h"
#include "platform/base/WString.h"

namespace zavro::zip {

// One entry as the central directory records it.
struct ZipEntry {
    std::string rawName;  // the stored bytes, "/" separators
    WString name;         // converted, "\" separators
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;  // in the file, any preamble included
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::string extra;
    std::string comment;

    [[nodiscard]] bool encrypted() const noexcept { return flags & records::kFlagEncrypted; }
    [[nodiscard]] bool isFolder() const noexcept {
        return !rawName.empty() && (rawName.back() == '/' || rawName.back() == '\\');
    }
};

}  // namespace zavro::zip
