#include "platform/ui/Beep.h"

#include <atomic>

#include "WindowSystem.h"

namespace zavro::ui {

namespace {
std::atomic<std::size_t> g_beeps{0};
}  // namespace

void beep() noexcept {
    // The count is what tests observe; the screen's backend makes the sound where it can.
    g_beeps.fetch_add(1, std::memory_order_relaxed);
    detail::system().backend().beep();
}

std::size_t beepCount() noexcept {
    return g_beeps.load(std::memory_order_relaxed);
}

}  // namespace zavro::ui
