/*
 * Turns progress messages into a percentage on stderr, drawn only when stderr is a terminal. send
 * records the total and the amount done from range and position messages and calls show. show
 * redraws the line in place with a carriage return, at most every 200 ms unless a range message
 * forces it. The destructor blanks the line if anything was drawn.
 */
#include "TerminalProgress.h"

#include <cstdio>
#include <unistd.h>

namespace zavro::cli {

TerminalProgress::TerminalProgress() : m_enabled(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
    if (m_shown)
        std::fputs("\r     \r", stderr);
}

std::intptr_t TerminalProgress::send(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) noexcept {
    switch (message) {
        // The overall range stands for the whole only where no main range was given (the cipher
        // engine's files); copies set it per file.
        case support::msg::ProgressOverallRange:
        case support::msg::ProgressMainRange:
            if (message == support::msg::ProgressMainRange)
                m_mainRangeSet = true;
            else if (m_mainRangeSet)
                break;
            m_total = static_cast<std::uint64_t>(lParam);
            m_done = wParam;
            show(true);
            break;
        case support::msg::ProgressMainPos:
            // An lParam of 1 makes wParam an amount to add, and any other value makes it a new
            // position: with 300 done, (50, 1) gives 350 and (50, 0) gives 50.
            m_done = lParam == 1 ? m_done + wParam : wParam;
            show(false);
            break;
        default:
            break;
    }
    return 0;
}

void TerminalProgress::show(bool force) noexcept {
    if (!m_enabled || m_total == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastShown < std::chrono::milliseconds(200))
        return;
    m_lastShown = now;
    m_shown = true;
    std::fprintf(stderr, "\r%3u%%",
                 static_cast<unsigned>(std::min<std::uint64_t>(m_done * 100 / m_total, 100)));
    std::fflush(stderr);
}

}  // namespace zavro::cli
