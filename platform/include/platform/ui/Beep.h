#pragma once

#include <cstddef>

// The platform's warning sound, for input a control or dialog refuses.
namespace zavro::ui {

void beep() noexcept;
// How many times the program has beeped, for tests (the headless screen makes no sound).
[[nodiscard]] std::size_t beepCount() noexcept;

}  // namespace zavro::ui
