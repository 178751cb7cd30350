#pragma once

#include "ftp/FtpConnection.h"
#include "ftp/TransferProgress.h"

namespace zavro::ftp {

// The caption with the speed of `bytes` moved in `elapsedMs`: "%s (%.2f kB/s)", or MB/s from
// 1024 kB/s on.
[[nodiscard]] WString speedCaption(WStringView caption, std::uint64_t bytes,
                                   std::uint32_t elapsedMs);

// A connection whose transfers report to a progress display and measure their speed.
class FtpTransferConnection : public FtpConnection {
public:
    // The speed is shown again after this many milliseconds.
    static constexpr std::uint32_t kSpeedIntervalMs = 2000;

    // Reports go to `progress` (none: nowhere) with the caption (the location's name).
    void attach(TransferProgress* progress, WString caption);

protected:
    void fileStarted(WStringView name, std::uint64_t size) override;
    bool progress(ProgressKind kind, std::uint64_t count) override;

private:
    TransferProgress* m_progress = nullptr;
    WString m_caption;
    std::uint64_t m_measuredBytes = 0;
    std::uint32_t m_measureStart = 0;
};

}  // namespace zavro::ftp
