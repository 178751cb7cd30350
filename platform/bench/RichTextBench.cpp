// Reading and laying out a long rich-text document: the reader alone, then the rich-ink control
// taking the document in (reading, laying out for its width) and painting its first page.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/text/Rtf.h"
#include "platform/ui/RichInk.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

namespace zavro {
namespace {

// About 1 MB: paragraphs of mixed formats, escaped Cyrillic and Unicode escapes.
std::string longDocument() {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Tahoma;}{\\f1 Courier New;}}"
        "{\\colortbl;\\red192\\green0\\blue0;}\\f0\\fs20 ";
    while (rtf.size() < 1024 * 1024) {
        rtf +=
            "Plain words and {\\b bold words} and {\\i\\cf1 red italic} text, "
            "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\u1046?\\u8364? {\\f1 fixed}\\tab tabbed.\\par\n";
    }
    return rtf + "}";
}

void BM_ReadRtf(benchmark::State& state) {
    const std::string rtf = longDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(text::rtf::read(rtf));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_RichInkStreamInAndPaint(benchmark::State& state) {
    const std::string rtf = longDocument();
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(rtf.data()),
                                           rtf.size());
    ui::TestDriver driver;
    ui::richink::registerRichInkControl();
    const ui::WindowHandle control = ui::createWindow({.className = ui::richink::kClassName,
                                                       .text = {},
                                                       .style = ui::style::Visible,
                                                       .exStyle = 0,
                                                       .rect = {0, 0, 480, 600}});
    for (auto _ : state) {
        ui::sendMessage(control, ui::richink::msg::StreamIn, ui::richink::format::RichText,
                        reinterpret_cast<ui::LParam>(&bytes));
        ui::updateWindow(control);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
    ui::destroyWindow(control);
}
BENCHMARK(BM_RichInkStreamInAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavro
