// The file list on a folder of 100,000 files: filling and painting the first screen, and
// scrolling to the end and painting there. Icons are resolved only for the rows in view, so
// the cost beyond the fill is what one screen costs.

#include <fstream>

#include <benchmark/benchmark.h>

#include "core/CoreExports.h"
#include "core/ShellListView.h"
#include "platform/device/DeviceFolders.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/TempDir.h"

namespace {

using namespace zavro;
namespace lv = ui::listview;

constexpr int kFiles = 100'000;

// A device whose \Big holds the files; made once for every benchmark of the run.
struct BigFolder {
    BigFolder() {
        const auto folder = temp / "device" / "store" / "Big";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder / ("file-" + std::to_string(100000 + i) + ".txt")) << 'x';
        device::setDeviceFolder(temp / "device");
    }
    testing::TempDir temp;
};

BigFolder& bigFolder() {
    static BigFolder folder;
    return folder;
}

struct ListOnScreen {
    ListOnScreen() {
        ui::registerClass({u"BenchHost", &ui::defWindowProc, 0, 0, std::nullopt});
        host = ui::createWindow({.className = u"BenchHost",
                                 .text = u"",
                                 .style = ui::style::Popup | ui::style::Visible,
                                 .rect = {0, 0, 480, 600}});
        ZShellGetListView(&list);
        window = list->Create(lv::style::Report | ui::style::Visible, nullptr, host, 1);
        list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 200, u"Имя");
        list->InsertColumn(1, shell::itemText::Size, lv::lvcfmt::Right, 80, u"Размер");
        ZShellCreateFilePidl(u"\\Big", &folder);
    }
    ~ListOnScreen() {
        list->Destroy();
        core::freeItem(folder);
        ui::destroyWindow(host);
    }
    int fill() {
        return list->Fill(folder, shell::enumerate::Files | shell::enumerate::Folders,
                          shell::itemText::DisplayName, nullptr, nullptr);
    }
    ui::TestDriver driver;
    ui::WindowHandle host{};
    ui::WindowHandle window{};
    ZShellListView* list = nullptr;
    Pidl* folder = nullptr;
};

void BM_FillAndPaintFirstScreen(benchmark::State& state) {
    bigFolder();
    ListOnScreen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.fill());
        ui::updateWindow(screen.window);
    }
    state.counters["items"] = kFiles;
}
BENCHMARK(BM_FillAndPaintFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollToTheEndAndPaint(benchmark::State& state) {
    bigFolder();
    ListOnScreen screen;
    screen.fill();
    ui::updateWindow(screen.window);
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? kFiles - 1 : 0;
        ui::sendMessage(screen.window, lv::msg::EnsureVisible, static_cast<ui::WParam>(row), 0);
        ui::updateWindow(screen.window);
    }
}
BENCHMARK(BM_ScrollToTheEndAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
