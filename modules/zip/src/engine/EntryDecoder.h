#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "ArchiveFile.h"
#include "TraditionalCipher.h"

// Streams one entry's data out of the archive: decryption, decompression (stored, deflated or
// imploded)
// and the CRC-32 check, in fixed-size buffers whatever the entry's size.
namespace zavro::zip {

enum class DecodeOutcome {
    Ok,
    CrcMismatch,
    BadData,      // the compressed stream is damaged or its size does not add up
    Truncated,    // the archive ends inside the entry
    Unsupported,  // a compression method the engine does not read
    SinkFailed,   // the receiver of the data failed: see error
    Stopped,      // the receiver asked to stop
};

struct DecodeResult {
    DecodeOutcome outcome = DecodeOutcome::Ok;
    ErrorCode error = err::Success;
};

struct EntryData {
    std::uint64_t offset = 0;  // of the (possibly encrypted) compressed data
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;  // general-purpose flags: the implode parameters
    std::uint32_t crc = 0;
};

// Receives decoded bytes; a failure stops decoding with SinkFailed, and stopped() answering
// true ends it with Stopped.
struct DecodeSink {
    std::function<Result<void>(std::span<const unsigned char>)> write;
    std::function<bool()> stopped;
};

[[nodiscard]] DecodeResult decodeEntry(const ArchiveFile& file, const EntryData& entry,
                                       std::optional<TraditionalCipher> cipher,
                                       const DecodeSink& sink);

[[nodiscard]] bool isSupportedMethod(std::uint16_t method) noexcept;

}  // namespace zavro::zip
