#include "platform/ui/Beep.h"

#include <atomic>

namespace zavro::ui {

namespace {
std::atomic<std::size_t> g_beeps{0};
}  // namespace

void beep() noexcept {
    // FIXME: no sound output yet; the count is what tests observe.
    g_beeps.fetch_add(1, std::memory_order_relaxed);
}

std::size_t beepCount() noexcept {
    return g_beeps.load(std::memory_order_relaxed);
}

}  // namespace zavro::ui
