// The list view in owner-data mode: filling and painting 100,000 rows, scrolling them, and a
// million rows scrolled to the middle, where only the visible rows may be asked for.
#include <benchmark/benchmark.h>

#include "platform/text/Format.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui {
namespace {

namespace lvm = listview::msg;

// Tallies the display requests the list sends for column 0 while painting, so the million-row
// benchmark can report how many rows, and which ones, a repaint asked for.
struct Asked {
    long long rows = 0;  // requests for column 0, one per painted row
    // The lowest and highest row index asked for. These only mean something after a reset to
    // lowest 1'000'000 and highest 0, because the default lowest of 0 would never be lowered by
    // std::min.
    int lowest = 0;
    int highest = 0;
};
Asked g_asked;

// Answers the owner-data list's GetDispInfo notifications. Other messages go to the default
// procedure, and other notify codes return 0. Column 0 gets "File N.txt" and any other column gets
// "N % 977 KB". For example, row 1500 gives "File 1500.txt" and "523 KB".
LResult parentProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message != msg::Notify)
        return defWindowProc(w, message, wParam, lParam);
    auto* header = fromLParam<NotifyHeader>(lParam);
    if (header->code != listview::lvn::GetDispInfo)
        return 0;
    listview::Item& item = fromLParam<listview::DispInfo>(lParam)->item;
    if (item.subItem == 0) {
        ++g_asked.rows;
        g_asked.lowest = std::min(g_asked.lowest, item.item);
        g_asked.highest = std::max(g_asked.highest, item.item);
    }
    const WString text = item.subItem == 0 ? text::format(u"File %d.txt", item.item)
                                           : text::format(u"%d KB", item.item % 977);
    // Copies at most textMax - 1 characters and keeps the last slot for the terminator. With
    // textMax 8, "File 12345.txt" is cut to its first 7 characters.
    const auto n = std::min(text.size(), static_cast<std::size_t>(item.textMax - 1));
    std::copy_n(text.begin(), n, item.text);
    item.text[n] = u'\0';
    item.image = 0;
    return 0;
}

// A full-screen report of two columns in a parent that answers for its rows.
class Report {
public:
    // Sets up in this order: registers the parent's class, opens a 480x640 parent, then a
    // report-style owner-data list that fills the parent's client area, and then adds two columns.
    // Waiting for idle at the end drains the setup messages, so no benchmark loop pays for them.
    Report() {
        registerClass({u"ListBenchParent", parentProc, 0, 0, Brush::system(color::Window)});
        m_parent = createWindow({u"ListBenchParent", u"", style::Visible, 0, {0, 0, 480, 640}});
        m_list = createWindow(
            {listview::kClassName, u"",
             style::Child | style::Visible | listview::style::Report | listview::style::OwnerData,
             0, clientRect(m_parent), m_parent, 1});
        for (const auto& [title, width] : {std::pair{u"Name", 300}, std::pair{u"Size", 120}}) {
            WString text(title);
            listview::Column column{listview::lvcf::Text | listview::lvcf::Width};
            column.text = text.data();
            column.width = width;
            sendMessage(m_list, lvm::InsertColumn, 9, toLParam(&column));
        }
        m_driver.waitForIdle();
    }
    ~Report() { destroyWindow(m_parent); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    [[nodiscard]] WindowHandle list() const { return m_list; }
    // Asks the list itself how many rows one page shows, so the scrolling step and the counters
    // follow the real window size.
    [[nodiscard]] int perPage() const {
        return static_cast<int>(sendMessage(m_list, lvm::GetCountPerPage));
    }
    // Painting runs by draining the message queue, so any invalidation made before this call is
    // painted here.
    void paint() { pumpPendingMessages(); }

private:
    TestDriver m_driver;
    WindowHandle m_parent = kNoWindow;
    WindowHandle m_list = kNoWindow;
};

// Each iteration clears the list, sets 100,000 rows and paints. In owner-data mode, setting the
// count stores no rows; only the painted rows are requested through parentProc.
void BM_FillAndPaint100k(benchmark::State& state) {
    Report report;
    for (auto _ : state) {
        sendMessage(report.list(), lvm::DeleteAllItems);
        sendMessage(report.list(), lvm::SetItemCount, 100'000, 0);
        report.paint();
    }
    state.counters["rows_per_page"] = report.perPage();
}
BENCHMARK(BM_FillAndPaint100k)->Unit(benchmark::kMicrosecond);

// One page down per iteration, wrapping at the end.
void BM_ScrollRepaint100k(benchmark::State& state) {
    Report report;
    sendMessage(report.list(), lvm::SetItemCount, 100'000, 0);
    report.paint();
    const int page = report.perPage();
    int top = 0;
    for (auto _ : state) {
        // Moves down one page unless the page after it would reach 100,000, and then wraps to 0.
        // With a page of 30, a top of 99,930 moves to 99,960, and the next step wraps, because
        // 99,960 + 60 is not below 100,000.
        top = top + 2 * page < 100'000 ? top + page : 0;
        // Names the last row of the target page, top + page - 1. For a top of 30 and a page of 30
        // that is row 59.
        sendMessage(report.list(), lvm::EnsureVisible, static_cast<WParam>(top + page - 1), 0);
        report.paint();
    }
}
BENCHMARK(BM_ScrollRepaint100k)->Unit(benchmark::kMicrosecond);

// A million rows scrolled to the middle and repainted: the rows asked for per repaint are the
// visible ones, whatever the count.
void BM_MillionRowsRepaintInTheMiddle(benchmark::State& state) {
    Report report;
    sendMessage(report.list(), lvm::SetItemCount, 1'000'000, 0);
    sendMessage(report.list(), lvm::EnsureVisible, 500'000, 0);
    report.paint();
    // The reset comes after the setup paint, so only the timed repaints are tallied. The lowest
    // starts at the row count so that the first row asked always lowers it.
    g_asked = {0, 1'000'000, 0};
    for (auto _ : state) {
        // Invalidates the whole client area with erase, so every iteration repaints the full
        // visible page and asks for its rows again.
        invalidateRect(report.list(), nullptr, true);
        report.paint();
    }
    const auto top = static_cast<int>(sendMessage(report.list(), lvm::GetTopIndex));
    // The average rows asked per repaint: the total divided by the iterations. For example, 30,000
    // requests over 1,000 iterations gives 30. It is compared with rows_per_page, and
    // first_row_asked and last_row_asked are compared with top_row.
    state.counters["rows_asked_per_repaint"] =
        static_cast<double>(g_asked.rows) / static_cast<double>(state.iterations());
    state.counters["rows_per_page"] = report.perPage();
    state.counters["first_row_asked"] = g_asked.lowest;
    state.counters["last_row_asked"] = g_asked.highest;
    state.counters["top_row"] = top;
}
BENCHMARK(BM_MillionRowsRepaintInTheMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zavro::ui
