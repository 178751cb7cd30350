// The tree object expanding a folder of 10,000 subfolders on a test device: enumerating the
// folder, matching and inserting the children sorted, then painting the first screen, whose rows
// ask the has-children test.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "core/CoreExports.h"
#include "core/ShellTreeView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

namespace tv = ui::treeview;

// Set only while a tree exists, so hostProc forwards notifications to it; cleared after Destroy so
// none reach a destroyed tree.
ZShellTreeView* g_tree = nullptr;

// Gives the tree the first chance at each Notify, with the control id taken from wParam; what the
// tree consumes returns its result, and everything else goes to the default procedure.
ui::LResult hostProc(ui::WindowHandle w, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) noexcept {
    ui::LResult result = 0;
    if (message == ui::msg::Notify && g_tree &&
        g_tree->OnNotify(static_cast<int>(wParam), ui::fromLParam<ui::NotifyHeader>(lParam),
                         &result)) {
        return result;
    }
    return ui::defWindowProc(w, message, wParam, lParam);
}

void BM_ExpandFolderOfSubfolders(benchmark::State& state) {
    const testing::TestDevice device;
    const auto big = device.store() / "Big";
    for (int i = 0; i < state.range(0); ++i)
        std::filesystem::create_directories(big / ("Folder " + std::to_string(i * 7919 % 100003)));
    ui::TestDriver driver;
    ui::registerClass({u"TreeBenchHost", &hostProc, 0, 0, {}});
    const ui::WindowHandle host = ui::createWindow(
        {u"TreeBenchHost", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 600}});
    const WString path = u"\\Big";
    for (auto _ : state) {
        // Creating the tree, inserting the root and finding the folder are setup, kept out of the
        // time.
        state.PauseTiming();
        ZShellGetTreeView(&g_tree);
        const ui::WindowHandle tree =
            g_tree->Create(ui::style::Child | ui::style::Visible | tv::style::HasButtons |
                               tv::style::HasLines | tv::style::LinesAtRoot,
                           nullptr, host, 1);
        Pidl* root = nullptr;
        ZShellGetSpecialFolderLocation(host, special::DeviceRoot, &root);
        g_tree->InsertRoot(root, shellTree::ExpandRoot);
        const auto node = static_cast<tv::TreeItem>(
            ui::sendMessage(tree, shellTree::msg::FindPath, 0, ui::toLParam(path.c_str())));
        // Lets the work the setup started finish, so it does not fall into the timed expand.
        driver.waitForIdle();
        state.ResumeTiming();
        // Only the expand and the paint of the first screen are timed.
        ui::sendMessage(tree, tv::msg::Expand, tv::tve::Expand, static_cast<ui::LParam>(node));
        ui::updateWindow(tree);
        state.PauseTiming();
        g_tree->Destroy();
        // Cleared before timing resumes, so no notification reaches the destroyed tree.
        g_tree = nullptr;
        state.ResumeTiming();
    }
    state.counters["subfolders"] = static_cast<double>(state.range(0));
    ui::destroyWindow(host);
}
BENCHMARK(BM_ExpandFolderOfSubfolders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavro::core

BENCHMARK_MAIN();
