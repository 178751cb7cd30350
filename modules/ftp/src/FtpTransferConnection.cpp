/*
 * Reports transfer progress and speed for an FTP connection: attach binds a TransferProgress and a
 * caption and starts a speed window, fileStarted and progress pass calls on only while one is
 * attached, and progress also counts download and upload bytes so it can redraw the caption with
 * the current speed.
 */
#include "ftp/FtpTransferConnection.h"

#include "ftp/FtpError.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"

namespace zavro::ftp {

// Bytes per millisecond times 1000/1024 (0.9765625) gives kB/s; e.g. 2,048,000 bytes in 1000 ms is
// 2000 kB/s, shown as 1.95 MB/s.
WString speedCaption(WStringView caption, std::uint64_t bytes, std::uint32_t elapsedMs) {
    const double kilobytesPerSecond =
        static_cast<double>(bytes) / static_cast<double>(elapsedMs) * 0.9765625;
    if (kilobytesPerSecond >= 1024)
        return text::format(u"%s (%.2f MB/s)", caption, kilobytesPerSecond / 1024);
    return text::format(u"%s (%.2f kB/s)", caption, kilobytesPerSecond);
}

void FtpTransferConnection::attach(TransferProgress* progress, WString caption) {
    m_progress = progress;
    m_caption = std::move(caption);
    m_measuredBytes = 0;
    m_measureStart = sys::tickCount();
}

void FtpTransferConnection::fileStarted(WStringView name, std::uint64_t size) {
    if (m_progress != nullptr)
        m_progress->fileStarted(name, size);
}

bool FtpTransferConnection::progress(ProgressKind kind, std::uint64_t count) {
    if (m_progress == nullptr)
        return false;
    const bool cancelled = m_progress->advance(kind, count);
    if (kind == ProgressKind::Download || kind == ProgressKind::Upload) {
        m_measuredBytes += count;
        const std::uint32_t elapsed = sys::tickCount() - m_measureStart;
        if (elapsed > kSpeedIntervalMs) {
            m_progress->setCaption(speedCaption(m_caption, m_measuredBytes, elapsed));
            m_measuredBytes = 0;
            m_measureStart = sys::tickCount();
        }
    }
    return cancelled;
}

}  // namespace zavro::ftp
