#include <string>

#include "UiFixture.h"
#include "platform/ui/RichInk.h"
#include "platform/ui/ScrollBar.h"

namespace zavro::ui::testing {
namespace {

class RichInkTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(richink::registerRichInkControl());
        ink = control(richink::kClassName, 0, {0, 0, 240, 300}, 1);
    }

    void stream(const std::string& rtf) {
        const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(rtf.data()),
                                               rtf.size());
        EXPECT_EQ(sendMessage(ink, richink::msg::StreamIn, richink::format::RichText,
                              reinterpret_cast<LParam>(&bytes)),
                  static_cast<LResult>(rtf.size()));
    }

    [[nodiscard]] WindowHandle bar(std::uint32_t direction) const {
        for (WindowHandle child : childWindows(ink)) {
            if ((getWindowLong(child, wl::Style) & scrollbar::style::Vertical) == direction)
                return child;
        }
        return kNoWindow;
    }

    [[nodiscard]] int height() const {
        return static_cast<int>(sendMessage(ink, richink::msg::GetDocumentHeight));
    }

    WindowHandle ink = kNoWindow;
};

// A paragraph longer than the width: wrapped it takes several lines and nothing scrolls
// sideways; unwrapped it is one line with a sideways bar that the arrow keys move.
TEST_F(RichInkTest, WrapBreaksLinesOrScrollsSideways) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word ";
    stream("{\\rtf1 " + words + "\\par " + std::string(80, 'm') + "}");
    const int wrapped = height();
    EXPECT_FALSE(isVisible(bar(scrollbar::style::Horizontal)));

    sendMessage(ink, richink::msg::SetWrapMode, 0);
    const int unwrapped = height();
    EXPECT_LT(unwrapped * 4, wrapped);
    const WindowHandle sideways = bar(scrollbar::style::Horizontal);
    ASSERT_TRUE(isVisible(sideways));
    setFocus(ink);
    driver.key(vk::Right);
    scrollbar::ScrollInfo info;
    info.mask = scrollbar::sif::All;
    sendMessage(sideways, scrollbar::msg::GetScrollInfo, 0, reinterpret_cast<LParam>(&info));
    EXPECT_GT(info.pos, 0);
    EXPECT_GT(info.max, 240);

    // Back to wrapping, the long word is cut into pieces that fit.
    sendMessage(ink, richink::msg::SetWrapMode, 1);
    EXPECT_EQ(height(), wrapped);
    EXPECT_FALSE(isVisible(sideways));
    EXPECT_TRUE(isVisible(bar(scrollbar::style::Vertical)));
}

// Sizes from \fs reach the layout: a large line is taller than a small one.
TEST_F(RichInkTest, FontSizesSetLineHeights) {
    stream("{\\rtf1\\fs16 small}");
    const int small = height();
    stream("{\\rtf1\\fs48 large}");
    EXPECT_GT(height(), small * 2);
}

}  // namespace
}  // namespace zavro::ui::testing
