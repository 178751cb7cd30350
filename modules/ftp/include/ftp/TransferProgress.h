#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// How a transfer shows its progress: a progress window, or the command line.
namespace zavro::ftp {

enum class ProgressKind;

class TransferProgress {
public:
    virtual ~TransferProgress() = default;

    // A new phase of the operation: its title, whether it moves several files, and the bytes of
    // all of them (0 when unknown).
    virtual void begin(WStringView title, bool multiFile, std::uint64_t totalBytes) = 0;
    virtual void fileStarted(WStringView name, std::uint64_t size) = 0;
    // Bytes moved or items listed, or (ProgressKind::SetRange) the range of the file's bar.
    // Returns true when the user cancelled.
    virtual bool advance(ProgressKind kind, std::uint64_t count) = 0;
    // The caption with the measured speed: "host (1.46 MB/s)".
    virtual void setCaption(WStringView caption) = 0;
};

}  // namespace zavro::ftp
