// One full redraw of the home panel into its off-screen bitmap (watermark, pictures, indicators,
// texts, shortcut icons) with each of our skins on a 480x640 screen, and the process's resident
// memory once the panel shows.
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "HomeScreen.h"
#include "LinkedPanel.h"
#include "OptionsDialog.h"
#include "PanelSettings.h"
#include "TodayItem.h"
#include "platform/sys/Library.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

namespace zavro::today {
namespace {

// VmRSS of /proc/self/status, in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

void BM_PanelRedraw(benchmark::State& state, const char16_t* skin) {
    const testing::TestDevice device;
    std::filesystem::copy(std::filesystem::path(ZAVRO_INSTALL_DIR) / "TodaySkins",
                          device.install() / "TodaySkins",
                          std::filesystem::copy_options::recursive);
    registerLinkedPanel();
    PanelSettings settings;
    settings.skin = skin;
    settings.showBattBackup = true;
    (void)settings.save();
    ui::TestDriver driver;
    const ui::WindowHandle screen = HomeScreen::create(u"HomePanel.dll");
    driver.waitForIdle();
    TodayItem* item = TodayItem::of(HomeScreen::of(screen)->item());
    if (item == nullptr || item->skin() == nullptr) {
        state.SkipWithError("the panel did not load its skin");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(item->render());
    state.counters["elements"] = static_cast<double>(item->elements().size());
    state.counters["resident_MB"] = residentBytes() / (1024 * 1024);
    ui::destroyWindow(screen);
}

BENCHMARK_CAPTURE(BM_PanelRedraw, light, u"Default")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelRedraw, dark, u"Dark")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavro::today

BENCHMARK_MAIN();
