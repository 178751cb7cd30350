#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Types.h"

// One gauge of the system information sheet: a label, two values and a bar, drawn into an
// owner-drawn button.
namespace zavro::core::sysinfo {

enum class GaugeState : std::uint8_t { Normal = 0, Low = 1, Critical = 2, Charging = 3, Storage = 4 };

// Card icons of the memory page.
enum class CardIcon : std::uint8_t { None = 0, Internal = 1, Sd = 2, Cf = 3 };

inline constexpr std::uint32_t kUnknownTime = 0xFFFFFFFF;

struct Gauge {
    bool visible = false;
    WString label;
    GaugeState state = GaugeState::Normal;
    CardIcon icon = CardIcon::None;
    // Sizes in MB; for batteries, total 100 and `used` the percentage left.
    double total = 0;
    double used = 0;
    bool battery = false;
    std::uint32_t remainingSeconds = kUnknownTime;
    std::uint32_t fullSeconds = kUnknownTime;
    WString status;  // shown instead of the times ("Заряд" while charging)

    friend bool operator==(const Gauge&, const Gauge&) = default;
};

// The filled share of the bar in percent; 0 when the total is 0.
[[nodiscard]] double percentOf(const Gauge& gauge) noexcept;
// "%.1fMB", or "%.1fGB" above 1000 MB (the second value with two decimals).
[[nodiscard]] WString sizeText(double megabytes, int decimals);
// "%02d:%02d" of hours and minutes; blank when the time is unknown.
[[nodiscard]] WString timeText(std::uint32_t seconds);
// The two texts on the right of the label: total and used, or the times (or the status).
[[nodiscard]] WString firstValue(const Gauge& gauge);
[[nodiscard]] WString secondValue(const Gauge& gauge);
// The bar's colour (0x00BBGGRR).
[[nodiscard]] ui::Color barColour(const Gauge& gauge) noexcept;

void drawGauge(ui::DeviceContext& dc, const ui::Rect& rect, const Gauge& gauge);

}  // namespace zavro::core::sysinfo
