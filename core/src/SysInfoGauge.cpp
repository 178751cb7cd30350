/*
 * Turns a Gauge into text and pixels. percentOf gives the bar's share; sizeText and timeText
 * format the numbers; firstValue and secondValue pick the texts shown right of the label;
 * barColour picks the fill colour. drawGauge combines them into a sunken box, with an optional
 * icon and the label and values in the upper half and a bar with its percentage below.
 */
#include "SysInfoGauge.h"

#include <algorithm>

#include "core/ImageLists.h"
#include "core/Pidl.h"
#include "platform/text/Format.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Screen.h"

namespace zavro::core::sysinfo {

namespace {
// Only values above 1000 MB switch to GB, dividing by 1024: 1500 MB prints "1.5GB" or "1.46GB",
// and 1010 MB prints "0.99GB" with two decimals.
constexpr double kGigabyteThreshold = 1000;
constexpr double kMegabytesPerGigabyte = 1024;
constexpr ui::Color kWhite = ui::rgb(255, 255, 255);
constexpr ui::Color kBlack = ui::rgb(0, 0, 0);
constexpr ui::Color kDarkGray = ui::rgb(128, 128, 128);
constexpr ui::Color kRed = 0x1E1EFF;
constexpr ui::Color kDarkRed = 0x0000A2;
constexpr ui::Color kGreen = 0x329427;
constexpr double kStorageWarning = 75;  // percent of use from which storage shows dark red
// The percentage text turns white once the filled share is at least 25%.
constexpr double kWhiteTextFrom = 25;
constexpr std::uint32_t kIconStrip = 4018;
constexpr int kIconSize = 16;
}  // namespace

// A total of zero or below gives 0, and other ratios are clamped: 120 used of 100 gives 100.
double percentOf(const Gauge& gauge) noexcept {
    if (gauge.total <= 0)
        return 0;
    return std::clamp(gauge.used * 100 / gauge.total, 0.0, 100.0);
}

// Any decimals value other than 1 prints two decimals.
WString sizeText(double megabytes, int decimals) {
    const bool giga = megabytes > kGigabyteThreshold;
    const double value = giga ? megabytes / kMegabytesPerGigabyte : megabytes;
    if (decimals == 1)
        return text::format(giga ? u"%.1fGB" : u"%.1fMB", value);
    return text::format(giga ? u"%.2fGB" : u"%.2fMB", value);
}

// Seconds are truncated to whole minutes and hours are not capped: 5400 gives "01:30", 59 gives
// "00:00", and 400000 gives "111:06".
WString timeText(std::uint32_t seconds) {
    if (seconds == kUnknownTime)
        return {};
    const std::uint32_t minutes = seconds / 60;
    return text::format(u"%02d:%02d", static_cast<int>(minutes / 60),
                        static_cast<int>(minutes % 60));
}

// A battery with a status shows the status here, and secondValue then returns an empty text.
WString firstValue(const Gauge& gauge) {
    if (!gauge.battery)
        return sizeText(gauge.total, 1);
    return gauge.status.empty() ? timeText(gauge.remainingSeconds) : gauge.status;
}

WString secondValue(const Gauge& gauge) {
    if (!gauge.battery)
        return sizeText(gauge.used, 2);
    return gauge.status.empty() ? timeText(gauge.fullSeconds) : WString();
}

// Charging and Normal fall through to green. Storage turns dark red from 75% used.
ui::Color barColour(const Gauge& gauge) noexcept {
    switch (gauge.state) {
        case GaugeState::Critical:
            return kRed;
        case GaugeState::Low:
            return kDarkRed;
        case GaugeState::Storage:
            return percentOf(gauge) >= kStorageWarning ? kDarkRed : kGreen;
        default:
            return kGreen;
    }
}

void drawGauge(ui::DeviceContext& dc, const ui::Rect& rect, const Gauge& gauge) {
    dc.fillSolidRect(rect, kWhite);
    // A sunken frame: dark above and left, light below and right.
    dc.fillSolidRect({rect.left, rect.top, rect.right, rect.top + 1}, kDarkGray);
    dc.fillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom}, kDarkGray);
    dc.fillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, ui::kLightGray);
    dc.fillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, ui::kLightGray);
    // Both text rows sit above the vertical midline, and the bar fills from just below it down to
    // the bottom padding.
    const int pad = ui::scaled(3);
    const int half = rect.top + rect.height() / 2;
    int textLeft = rect.left + pad;
    if (gauge.icon != CardIcon::None) {
        // Built once on the first draw and reused for every gauge afterwards.
        static const ui::ImageList icons = stripList(kIconStrip, kIconSize);
        const int index =
            gauge.icon == CardIcon::Internal ? pidl::icon::DeviceRoot : pidl::icon::StorageCard;
        icons.draw(dc, index, {textLeft, rect.top + pad});
        textLeft += kIconSize + pad;
    }
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    dc.setTextColor(kBlack);
    WString label = gauge.label;
    if (gauge.icon == CardIcon::Sd || gauge.icon == CardIcon::Cf)
        label += gauge.icon == CardIcon::Sd ? u" (SD)" : u" (CF)";
    ui::Rect labelRect{textLeft, rect.top + pad, rect.right - pad, half};
    dc.drawText(label, labelRect, ui::dt::Left | ui::dt::SingleLine | ui::dt::VCenter);
    // The values box spans the full width right-aligned, so it shares its row with the
    // left-aligned label.
    ui::Rect values{rect.left + pad, rect.top + pad, rect.right - pad, half};
    dc.drawText(firstValue(gauge) + u"  " + secondValue(gauge), values,
                ui::dt::Right | ui::dt::SingleLine | ui::dt::VCenter);
    const ui::Rect bar{rect.left + pad, half + 1, rect.right - pad, rect.bottom - pad};
    dc.fillSolidRect(bar, ui::kLightGray);
    const double percent = percentOf(gauge);
    // The filled width is truncated, so a 200-pixel bar at 37.5% fills 75 pixels.
    const int filled = static_cast<int>(bar.width() * percent / 100);
    dc.fillSolidRect({bar.left, bar.top, bar.left + filled, bar.bottom}, barColour(gauge));
    dc.setTextColor(percent >= kWhiteTextFrom ? kWhite : kBlack);
    ui::Rect percentRect = bar;
    dc.drawText(text::format(u"%.0f%%", percent), percentRect,
                ui::dt::Center | ui::dt::SingleLine | ui::dt::VCenter);
}

}  // namespace zavro::core::sysinfo
