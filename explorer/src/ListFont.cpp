#include "ListFont.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SystemMetrics.h"

namespace zavro::explorer {

namespace {

constexpr int kHeights[] = {-9, -11, -12, -13};
constexpr int kWideHeights[] = {-9, -11, -14, -16};
constexpr int kClearTypeNormal = -10;
constexpr int kWideScreen = 480;
constexpr int kLargeIcons = 32;

}  // namespace

int fontHeight(const FontChoice& choice, int screenWidth, int smallIcon) noexcept {
    const std::uint32_t index = choice.sizeIndex < std::size(kHeights) ? choice.sizeIndex : 1;
    if (index == 1 && choice.clearType)
        return kClearTypeNormal;
    const bool wide = screenWidth >= kWideScreen && smallIcon < kLargeIcons;
    return wide ? kWideHeights[index] : kHeights[index];
}

ui::FontSpec fontSpec(const FontChoice& choice) {
    ui::FontSpec spec;
    // The heights are logical units of the platform's 96 dpi screens: scaled to this screen they
    // stay as readable on a 480x640 screen as on a 240x320 one.
    const int logical = fontHeight(choice, ui::screenSize().cx,
                                   ui::systemMetric(ui::Metric::SmallIconSize));
    spec.height = ui::scaled(logical);
    spec.weight = choice.bold ? ui::fw::Bold : ui::fw::Normal;
    spec.quality = choice.clearType ? ui::FontQuality::ClearType : ui::FontQuality::Antialiased;
    return spec;
}

}  // namespace zavro::explorer
