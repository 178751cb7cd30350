// Opening a folder of an archive with 100,000 entries in the file list and painting the first
// screen: loading the module, reading the central directory into the listing cache, deriving
// the folder's contents and filling the list. The module is unloaded after every round, so each
// round pays for the whole listing. Peak memory is reported as "max_rss_mb".

#include <filesystem>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "core/CoreExports.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ShellListView.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace {

using namespace zavro;
namespace lv = ui::listview;

// 100 folders × 1,000 files give the 100,000 entries reported as "entries".
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

// \big.zip: 100 folders of 1,000 small files each, made once for the run.
struct BigArchive {
    BigArchive() {
        const auto store = temp / "device" / "store";
        std::filesystem::create_directories(store);
        // Builds the archive with Python's zipfile module, each entry a one-byte deflated text.
        // The benchmark aborts when this fails, since there is nothing to measure.
        const auto made = testing::runProgram(
            "/usr/bin/python3",
            {"-c",
             "import sys, zipfile\n"
             "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
             "    for f in range(" +
                 std::to_string(kFolders) +
                 "):\n"
                 "        for i in range(" +
                 std::to_string(kFilesPerFolder) +
                 "):\n"
                 "            z.writestr('folder-%03d/file-%05d.txt' % (f, i), 'x')\n",
             (store / "big.zip").string()});
        if (made.exitCode != 0)
            std::abort();
        // The device folder is temp/device, so the device path \big.zip names store/big.zip.
        device::setDeviceFolder(temp / "device");
        (void)fs::MountTable::addMount(
            {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false});
        if (!core::installModule(u"\\Program Files\\Build\\ArchiveFolders.dll"))
            std::abort();
    }
    testing::TempDir temp;
};

void BM_OpenArchiveFolderAndPaintFirstScreen(benchmark::State& state) {
    // Static, so the archive is made once for all runs in the process.
    static BigArchive archive;
    ui::TestDriver driver;
    ui::registerClass({u"BenchHost", &ui::defWindowProc, 0, 0, std::nullopt});
    // The host's 480 × 600 size bounds how many rows the first screen paints.
    const ui::WindowHandle host = ui::createWindow({.className = u"BenchHost",
                                                    .text = u"",
                                                    .style = ui::style::Popup | ui::style::Visible,
                                                    .rect = {0, 0, 480, 600}});
    ZShellListView* list = nullptr;
    ZShellGetListView(&list);
    const ui::WindowHandle window =
        list->Create(lv::style::Report | ui::style::Visible, nullptr, host, 1);
    list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 200, u"Имя");
    list->InsertColumn(1, shell::itemText::Size, lv::lvcfmt::Right, 80, u"Размер");
    // Peak memory before the rounds, taken after the archive is built and the list is set up,
    // serves as a baseline.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        core::ItemPtr folder = core::itemOfPath(u"\\big.zip\\folder-050");
        if (!folder)
            std::abort();
        // Timed: resolving the folder inside the archive, filling the list and painting it.
        list->Fill(folder.get(), shell::enumerate::Files | shell::enumerate::Folders,
                   shell::itemText::DisplayName, nullptr, nullptr);
        ui::updateWindow(window);
        state.PauseTiming();
        // Untimed: the list is emptied before the folder item is released, and the module then
        // forgets the listing, so the next round reads the central directory again.
        list->Fill(nullptr, 0, 0, nullptr, nullptr);
        folder.reset();
        ZShellDestroyModule(ui::kNoWindow);
        state.ResumeTiming();
    }
    list->Destroy();
    ui::destroyWindow(host);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["entries"] = kFolders * kFilesPerFolder;
    // On Linux ru_maxrss counts kilobytes, so dividing by 1024 gives megabytes; it is the peak of
    // the whole process.
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rss_before_mb"] = static_cast<double>(before.ru_maxrss) / 1024.0;
}
// A fixed five rounds, each reported in milliseconds.
BENCHMARK(BM_OpenArchiveFolderAndPaintFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
