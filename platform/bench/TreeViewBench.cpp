// The tree view with a folder of 10,000 subfolders, as the system's tree fills it: the children
// are inserted sorted, in the order a directory lists them, while the folder expands; then the
// rows are painted, and the view scrolls to the middle and paints again.
#include <algorithm>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui {
namespace {

namespace tv = treeview;

// The names fillerProc inserts. Each benchmark sets them before it expands the folder.
std::vector<WString> g_names;

// Makes count names that are spread out by i * 7919 % 100003. For example, i = 13 gives 102,947 -
// 100,003 = 2,944, so "Folder 2944". They are then shuffled with the fixed seed 42, so every run
// inserts them in the same order.
std::vector<WString> shuffledNames(int count) {
    std::vector<WString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(text::fromUtf8("Folder " + std::to_string(i * 7919 % 100003)));
    std::shuffle(names.begin(), names.end(), std::mt19937(42));
    return names;
}

// Fills the expanding folder, as the system's tree does on the expanding notification.
LResult fillerProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    // Only Notify is handled here. Expanding notifications fill the folder; every other notify
    // code returns 0 without action.
    if (message == msg::Notify) {
        auto* header = fromLParam<NotifyHeader>(lParam);
        if (header->code == tv::tvn::ItemExpanding) {
            const auto& notice = *fromLParam<tv::TreeNotify>(lParam);
            tv::InsertStruct insert;
            insert.parent = notice.itemNew.item;
            // kSort makes the tree place each child in sorted position as it arrives, so the
            // timing includes sorting 10,000 unsorted inserts.
            insert.insertAfter = tv::kSort;
            insert.item.mask = tv::tvif::Text | tv::tvif::Children;
            // The callback value is given for every child's children field, so no child needs a
            // fill of its own.
            insert.item.children = tv::kChildrenCallback;
            for (WString& name : g_names) {
                insert.item.text = name.data();
                // Sends to the window that raised the notification, header->from, which is the
                // tree being expanded.
                sendMessage(header->from, tv::msg::InsertItem, 0, toLParam(&insert));
            }
        }
        return 0;
    }
    return defWindowProc(w, message, wParam, lParam);
}

struct Tree {
    WindowHandle parent;
    WindowHandle tree;
    tv::TreeItem folder;
};

// Registers the filler class, creates a 480x600 parent and a tree of the same size inside it, and
// inserts one root item, "Big folder". The root's children count of 1 lets it be expanded even
// though it has no items yet.
Tree makeTree() {
    registerClass({u"TreeFiller", fillerProc, 0, 0, Brush::system(color::Window)});
    const WindowHandle parent =
        createWindow({u"TreeFiller", u"", style::Visible, 0, {0, 0, 480, 600}});
    const WindowHandle tree = createWindow({tv::kClassName,
                                            u"",
                                            style::Child | style::Visible | tv::style::HasButtons |
                                                tv::style::HasLines | tv::style::LinesAtRoot,
                                            0,
                                            {0, 0, 480, 600},
                                            parent,
                                            1});
    // The item's text points into this string, so the string must live until InsertItem returns.
    WString name = u"Big folder";
    tv::InsertStruct insert;
    insert.item.mask = tv::tvif::Text | tv::tvif::Children;
    insert.item.text = name.data();
    insert.item.children = 1;
    const auto folder =
        static_cast<tv::TreeItem>(sendMessage(tree, tv::msg::InsertItem, 0, toLParam(&insert)));
    return {parent, tree, folder};
}

// Pauses timing around building and destroying the tree. Only the expand, which runs fillerProc's
// inserts, and the paint that follows are measured.
void BM_ExpandTenThousandChildren(benchmark::State& state) {
    TestDriver driver;
    // The argument is the number of children, 1,000 or 10,000, as registered below.
    g_names = shuffledNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const Tree t = makeTree();
        driver.waitForIdle();
        state.ResumeTiming();
        sendMessage(t.tree, tv::msg::Expand, tv::tve::Expand, static_cast<LParam>(t.folder));
        updateWindow(t.tree);
        state.PauseTiming();
        destroyWindow(t.parent);
        state.ResumeTiming();
    }
    state.counters["children"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ExpandTenThousandChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollToMiddleAndRepaint(benchmark::State& state) {
    TestDriver driver;
    g_names = shuffledNames(10000);
    const Tree t = makeTree();
    sendMessage(t.tree, tv::msg::Expand, tv::tve::Expand, static_cast<LParam>(t.folder));
    driver.waitForIdle();
    // Alternates between 5000 and 5001, so consecutive iterations never ask for the position
    // already shown.
    int position = 5000;
    for (auto _ : state) {
        sendMessage(t.tree, msg::VScroll,
                    makeWParam(scrollbar::sb::ThumbPosition, static_cast<unsigned>(position)), 0);
        updateWindow(t.tree);
        position = position == 5000 ? 5001 : 5000;
    }
    destroyWindow(t.parent);
}
BENCHMARK(BM_ScrollToMiddleAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zavro::ui

BENCHMARK_MAIN();
