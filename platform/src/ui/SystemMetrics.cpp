/*
 * Answers metric queries. Border sizes and the small icon size are fixed values passed through
 * scaled(), the menu bar and scroll bar sizes come from detail helpers, and a metric not listed
 * gives 0.
 */
#include "platform/ui/SystemMetrics.h"

#include "Metrics.h"

namespace zavro::ui {

int systemMetric(Metric metric) noexcept {
    switch (metric) {
        case Metric::BorderWidth:
        case Metric::BorderHeight:
            return scaled(1);
        case Metric::MenuBarHeight:
            return detail::menuBarHeight();
        case Metric::SmallIconSize:
            return scaled(16);
        case Metric::ScrollBarWidth:
            return detail::scrollBarWidth();
    }
    return 0;
}

}  // namespace zavro::ui
