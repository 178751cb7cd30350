// A full repaint of a 480x640 screen of controls: every window invalidated, then painted.
#include <functional>

#include <benchmark/benchmark.h>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/Window.h"

namespace zavro::ui {
namespace {

// Builds a dialog of 8 rows, each with a label, a bordered edit, an auto checkbox and a push
// button: 32 controls. Control ids are 100, 200, 300 and 400 plus the row. Rows step 24 units, so
// row 7 starts at y = 172, and its push button ends at 194, inside the 196-unit-high template.
DialogTemplate screenOfControls() {
    DialogTemplate t;
    t.style = style::Popup | style::Caption | style::Visible;
    t.caption = u"Controls";
    t.rect = {0, 0, 160, 196};
    const std::uint32_t v = style::Visible;
    for (int row = 0; row < 8; ++row) {
        const int y = 4 + row * 24;
        t.items.push_back(
            {WString(staticctl::kClassName), u"Label текст", v, 0, {4, y, 76, y + 9}, 100 + row});
        t.items.push_back({WString(edit::kClassName),
                           u"Edit field",
                           v | style::Border,
                           0,
                           {4, y + 10, 76, y + 22},
                           200 + row});
        t.items.push_back({WString(button::kClassName),
                           u"Check",
                           v | button::style::AutoCheckBox,
                           0,
                           {82, y, 156, y + 10},
                           300 + row});
        t.items.push_back(
            {WString(button::kClassName), u"Push", v, 0, {82, y + 10, 156, y + 22}, 400 + row});
    }
    return t;
}

// Invalidates a window with erase, then recurses into each child, so the whole tree under the
// dialog is marked for repaint.
void invalidateAll(WindowHandle w) {
    invalidateRect(w, nullptr, true);
    for (const WindowHandle child : childWindows(w))
        invalidateAll(child);
}

void BM_FullRepaint(benchmark::State& state) {
    TestDriver driver;
    // The dialog procedure returns 0 for every message.
    const WindowHandle dialog = createDialogIndirect(
        screenOfControls(), kNoWindow,
        [](WindowHandle, std::uint32_t, WParam, LParam) noexcept -> LResult { return 0; });
    // Resizes the dialog to the full 480x640 screen, and waits for idle, before timing starts.
    moveWindow(dialog, {0, 0, 480, 640});
    driver.waitForIdle();
    for (auto _ : state) {
        invalidateAll(dialog);
        pumpPendingMessages();
    }
    // Counts the windows painted per iteration: the child windows plus the dialog itself.
    state.counters["windows"] = static_cast<double>(childWindows(dialog).size() + 1);
    destroyWindow(dialog);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavro::ui

BENCHMARK_MAIN();
