// Opening a key with 100,000 values in the file list and painting the first screen: finding
// the key through the registry module, reading every value into its item, sorting and painting.
// Peak memory is reported as "max_rss_mb".

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ShellListView.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/registry/Store.h"
#include "platform/text/Format.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/TempDir.h"

namespace {

using namespace zavro;
namespace lv = ui::listview;

// Number of values written to the key; it is also reported as the "values" counter.
constexpr int kValues = 100000;
constexpr WStringView kKey = u"Software\\Zavro\\Bench";

// The key "Software\Zavro\Bench" of HKEY_LOCAL_MACHINE with its values, written once per run.
struct BigKey {
    // Runs once, the first time the benchmark function runs, because the instance is a static
    // local. Any failed setup step aborts the process rather than timing a half-built key.
    BigKey() {
        // temp is a member, so it is constructed before this body runs and its path is usable
        // here.
        device::setDeviceFolder(temp / "device");
        (void)fs::MountTable::addMount(
            {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false});
        // The .dll path lies under the mount just added, so the mount has to come first.
        if (!core::installModule(u"\\Program Files\\Build\\RegistryFolders.dll"))
            std::abort();
        auto store = registry::Store::current();
        auto created = registry::createKey(registry::RootKey::LocalMachine, kKey);
        if (!store || !created)
            std::abort();
        // All 100000 writes fall inside one batch, which is committed once after the loop.
        auto batch = (*store)->beginBatch();
        for (int i = 0; i < kValues; ++i) {
            // Six-digit zero padding, e.g. "Value 000042", makes the text order of the names match
            // their numbers.
            const WString name = text::format(u"Value %06d", i);
            if (!registry::writeDword(created->key, name, static_cast<std::uint32_t>(i)))
                std::abort();
        }
        if (!batch || !batch->commit())
            std::abort();
    }
    testing::TempDir temp;
};

void BM_OpenKeyAndPaintFirstScreen(benchmark::State& state) {
    // Static, so the key is built on the first call and shared by every later run of the function.
    static BigKey key;
    ui::TestDriver driver;
    // A visible popup of 480 by 600 that parents the list view.
    ui::registerClass({u"BenchHost", &ui::defWindowProc, 0, 0, std::nullopt});
    const ui::WindowHandle host = ui::createWindow({.className = u"BenchHost",
                                                    .text = u"",
                                                    .style = ui::style::Popup | ui::style::Visible,
                                                    .rect = {0, 0, 480, 600}});
    ZShellListView* list = nullptr;
    // ZShellGetListView fills list. The list view created below is reused by every iteration.
    ZShellGetListView(&list);
    const ui::WindowHandle window =
        list->Create(lv::style::Report | ui::style::Visible, nullptr, host, 1);
    list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 200, u"Имя");
    list->InsertColumn(1, 32, lv::lvcfmt::Left, 120, u"Значение");
    for (auto _ : state) {
        // Finding the key, filling the list and painting all fall inside the timed part of each
        // iteration.
        core::ItemPtr folder = core::itemOfPath(u"\\HKEY_LOCAL_MACHINE\\Software\\Zavro\\Bench");
        if (!folder)
            std::abort();
        list->Fill(folder.get(), shell::enumerate::Files | shell::enumerate::Folders,
                   shell::itemText::DisplayName, nullptr, nullptr);
        ui::updateWindow(window);
        // Emptying the list and releasing the folder are not timed, so each timed iteration starts
        // from an empty list.
        state.PauseTiming();
        list->Fill(nullptr, 0, 0, nullptr, nullptr);
        folder.reset();
        state.ResumeTiming();
    }
    list->Destroy();
    ui::destroyWindow(host);
    rusage usage{};
    // On Linux ru_maxrss is the peak of the whole process in kilobytes, setup included: 262144
    // gives 256 MB.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["values"] = kValues;
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// Exactly five iterations, reported in milliseconds.
BENCHMARK(BM_OpenKeyAndPaintFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
