// Opening an FTP folder of 10,000 files in the file list and painting the first screen: the
// walk to the folder through the module, LIST over a loopback connection to pyftpdlib, parsing,
// the items, sorting and painting. Peak memory is reported as "max_rss_mb".

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "../tests/FtpServers.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ShellListView.h"
#include "ftp/FtpLocationStore.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace {

using namespace zavro;
namespace lv = ui::listview;

// Also used to check that the list showed every file.
constexpr int kFiles = 10000;

// A server with "/big" holding the files, and a location "Bench" on it, made once per run.
struct BigFolder {
    // Builds the environment once. It points the device folders at a temporary directory, mounts
    // the install directory and installs the FTP module. It then fills "/big" on the server and
    // saves the location; any failed setup step aborts the run.
    BigFolder() {
        device::setDeviceFolder(temp / "device");
        (void)fs::MountTable::addMount(
            {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false});
        if (!core::installModule(u"\\Program Files\\Build\\FtpSites.dll"))
            std::abort();
        // File sizes run from 0 to 4095 bytes (i % 4096), about 20 MB in all, so the Size column
        // gets varied values.
        for (int i = 0; i < kFiles; ++i) {
            zavro::testing::TestDevice::writeHostFile(
                server.root() / "big" / ("file " + std::to_string(i) + ".dat"),
                std::string(static_cast<std::size_t>(i % 4096), 'x'));
        }
        ftp::FtpLocation location = ftp::FtpLocation::named(u"Bench");
        location.host = u"127.0.0.1";
        location.port = server.port();
        location.user = u"tester";
        location.password = u"p@ss:w";
        location.passive = true;
        // Aborts unless the location was actually saved, since the timed walk to "\\Bench\\big"
        // depends on it.
        if (ftp::storeLocation(location, true) != ftp::saveMessage::Saved)
            std::abort();
    }
    // temp is declared before server, so the server is destroyed before the temporary directory.
    zavro::testing::TempDir temp;
    ftp::testing::Pyftpdlib server;
};

void BM_OpenFtpFolderAndPaintFirstScreen(benchmark::State& state) {
    // Static, so the server, the files and the location are built on the first call only and stay
    // outside the timed loop.
    static BigFolder big;
    ui::TestDriver driver;
    ui::registerClass({u"BenchHost", &ui::defWindowProc, 0, 0, std::nullopt});
    const ui::WindowHandle host = ui::createWindow({.className = u"BenchHost",
                                                    .text = u"",
                                                    .style = ui::style::Popup | ui::style::Visible,
                                                    .rect = {0, 0, 480, 600}});
    ZShellListView* list = nullptr;
    ZShellGetListView(&list);
    const ui::WindowHandle window =
        list->Create(lv::style::Report | ui::style::Visible, nullptr, host, 1);
    list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 200, u"Имя");
    list->InsertColumn(1, shell::itemText::Size, lv::lvcfmt::Right, 60, u"Размер");
    list->InsertColumn(2, shell::itemText::Date, lv::lvcfmt::Left, 120, u"Время");
    std::size_t shown = 0;
    // The timed part resolves the path through the module, fills the list (LIST, parsing, items,
    // sorting) and paints. The paused part counts and empties the list and releases the folder, so
    // every iteration starts from an empty list.
    for (auto _ : state) {
        core::ItemPtr folder = core::itemOfPath(u"\\Bench\\big");
        if (!folder)
            std::abort();
        list->Fill(folder.get(), shell::enumerate::Files | shell::enumerate::Folders,
                   shell::itemText::DisplayName, nullptr, nullptr);
        ui::updateWindow(window);
        state.PauseTiming();
        // Overwritten on each pass; only the last iteration's count is checked.
        shown = static_cast<std::size_t>(ui::sendMessage(window, lv::msg::GetItemCount));
        // Filling with no folder empties the list.
        list->Fill(nullptr, 0, 0, nullptr, nullptr);
        folder.reset();
        state.ResumeTiming();
    }
    // Reported as an error rather than aborting, so the timings are still printed.
    if (shown != kFiles)
        state.SkipWithError("the folder did not list every file");
    list->Destroy();
    ui::destroyWindow(host);
    // ru_maxrss is the peak for the whole process, setup included; on Linux it counts kilobytes,
    // hence the division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["files"] = kFiles;
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// Fixed at 5 iterations, since each one lists all 10,000 files over the connection.
BENCHMARK(BM_OpenFtpFolderAndPaintFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
