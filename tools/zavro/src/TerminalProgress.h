#pragma once

#include <chrono>
#include <cstdint>

#include "support/ProgressMessages.h"

namespace zavro::cli {

// Shows an operation's progress messages as a percentage on stderr when it is a terminal, at
// most five times a second.
class TerminalProgress : public support::ProgressSink {
public:
    TerminalProgress();
    ~TerminalProgress() override;

    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) noexcept override;
    // Whether anything is shown: stderr is a terminal.
    [[nodiscard]] bool enabled() const noexcept { return m_enabled; }

private:
    void show(bool force) noexcept;

    bool m_enabled;
    std::uint64_t m_total = 0;
    std::uint64_t m_done = 0;
    bool m_mainRangeSet = false;
    std::chrono::steady_clock::time_point m_lastShown{};
    bool m_shown = false;
};

}  // namespace zavro::cli
