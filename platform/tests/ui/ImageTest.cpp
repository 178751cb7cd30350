/*
 * Tests drawing and system services that need no parent window: image lists built from a strip,
 * transparent and masked blits, text measuring and alignment, the input panel's effect on the free
 * desktop, and clipboard formats and memory blocks. Each test first constructs its own TestDriver
 * and keeps it for the whole test. strip() builds the shared source bitmap, and kMagenta is its
 * transparent colour.
 */
#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"

namespace zavro::ui {
namespace {

constexpr Color kMagenta = rgb(255, 0, 255);

// A strip of two 4x4 images: red with a magenta corner, and blue.
Bitmap strip() {
    // 8 × 4 pixels, so the 4 × 4 list takes it as two images.
    Bitmap b = Bitmap::create(8, 4);
    DeviceContext dc(b);
    dc.fillSolidRect({0, 0, 4, 4}, rgb(255, 0, 0));
    dc.setPixel({0, 0}, kMagenta);
    dc.fillSolidRect({4, 0, 8, 4}, rgb(0, 0, 255));
    return b;
}

TEST(ImageListTest, StripsMasksOverlaysAndHighlights) {
    TestDriver driver;
    ImageList list = ImageList::create({4, 4});
    // addStrip returns the index of the first image added. Magenta becomes transparent, giving
    // alpha 0 at (0, 0).
    EXPECT_EQ(list.addStrip(strip(), kMagenta), 0);
    EXPECT_EQ(list.count(), 2);
    // A 6-pixel-wide strip is not a whole number of 4-pixel images and is refused with -1.
    EXPECT_EQ(list.addStrip(Bitmap::create(6, 4)), -1);
    EXPECT_EQ(list.image(0).alpha(0, 0), 0);
    EXPECT_EQ(list.image(0).pixel(1, 1), rgb(255, 0, 0));
    // Image 1, the blue one, is registered as overlay 1.
    EXPECT_TRUE(list.setOverlayImage(1, 1));
    // A list rebuilt from the handle sees the same two images.
    EXPECT_EQ(ImageList::fromHandle(list.handle()).count(), 2);

    // Three 4-pixel slots: the plain image, the same image with overlay 1, and the image drawn
    // selected.
    Bitmap target = Bitmap::create(12, 4);
    {
        DeviceContext dc(target);
        dc.fillSolidRect({0, 0, 12, 4}, rgb(255, 255, 255));
        list.draw(dc, 0, {0, 0});
        list.draw(dc, 0, {4, 0}, ild::overlay(1));
        list.draw(dc, 0, {8, 0}, ild::Selected);
    }
    EXPECT_EQ(target.pixel(0, 0), rgb(255, 255, 255));  // masked out
    EXPECT_EQ(target.pixel(1, 1), rgb(255, 0, 0));
    // Pixel (5, 1) lies in slot two, where the blue overlay covers the red.
    EXPECT_EQ(target.pixel(5, 1), rgb(0, 0, 255));  // the overlay on top
    // The selected copy is blended, so it is no longer pure red.
    const Color blended = target.pixel(9, 1);
    EXPECT_NE(blended, rgb(255, 0, 0));
    EXPECT_EQ(target.pixel(8, 0), rgb(255, 255, 255));  // the highlight keeps to the image
    EXPECT_TRUE(list.remove(1));
    EXPECT_EQ(list.count(), 1);
}

TEST(DrawingTest, TransparentAndMaskedBlits) {
    TestDriver driver;
    Bitmap source = strip();
    Bitmap target = Bitmap::create(8, 4);
    // Mask pixels filled with 0 (columns 0–1) are the ones where the source shows.
    Bitmap mask = Bitmap::createMask(4, 4);
    {
        DeviceContext maskDc(mask);
        maskDc.fillSolidRect({0, 0, 2, 4}, 0);
    }
    {
        DeviceContext dc(target);
        dc.fillSolidRect({0, 0, 8, 4}, rgb(0, 255, 0));
        // The magenta pixel at (0, 0) is skipped, so green stays there.
        dc.transparentBlit(source, {0, 0, 4, 4}, {0, 0, 4, 4}, kMagenta);
        dc.maskedBlit(source, mask, {4, 0});
    }
    EXPECT_EQ(target.pixel(0, 0), rgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 0), rgb(255, 0, 0));
    // x = 5 is mask column 1, inside the filled part. x = 7 is column 3, outside it.
    EXPECT_EQ(target.pixel(5, 1), rgb(255, 0, 0));  // inside the mask
    EXPECT_EQ(target.pixel(7, 1), rgb(0, 255, 0));  // outside it
}

TEST(DrawingTest, TextMeasuresAlignsAndClips) {
    TestDriver driver;
    Bitmap target = Bitmap::create(200, 40);
    DeviceContext dc(target);
    dc.selectFont(Font(FontSpec{u"Courier New", -16}));
    const Size one = dc.textExtent(u"W");
    // With a fixed-pitch face every glyph, Cyrillic ones included, is as wide as W.
    EXPECT_EQ(dc.textExtent(u"iiii").cx, 4 * one.cx);  // a fixed-pitch face
    const Size cyrillic = dc.textExtent(u"Жук");
    EXPECT_EQ(cyrillic.cx, 3 * one.cx);
    Rect r{0, 0, 200, 40};
    // CalcRect measures without drawing: it returns the line height and shrinks r to fit the text.
    // The & is not counted, so 4 characters remain.
    EXPECT_EQ(dc.drawText(u"&Open", r, dt::SingleLine | dt::CalcRect), one.cy);
    EXPECT_EQ(r.width(), 4 * one.cx);  // the mnemonic marker takes no room
    dc.fillSolidRect({0, 0, 200, 40}, rgb(255, 255, 255));
    dc.setTextColor(rgb(0, 0, 0));
    Rect right{0, 0, 200, 40};
    dc.drawText(u"end", right, dt::Right | dt::SingleLine);
    int darkLeft = 0;
    int darkRight = 0;
    // Counts non-white pixels left and right of x = 150. Right-aligned text must fall wholly in
    // the right part.
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 40; ++y) {
            if (target.pixel(x, y) != rgb(255, 255, 255))
                ++(x < 150 ? darkLeft : darkRight);
        }
    }
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 10);
}

TEST(InputPanelTest, RaisingTheInputPanelShrinksTheFreeDesktop) {
    TestDriver driver;
    EXPECT_FALSE(isInputPanelUp());
    EXPECT_EQ(inputPanelInfo().visibleDesktop, workArea());
    showInputPanel(true);
    EXPECT_TRUE(isInputPanelUp());
    // While the panel is up, the free desktop ends where the panel begins.
    EXPECT_EQ(inputPanelInfo().visibleDesktop.bottom, inputPanelInfo().panel.top);
    showInputPanel(false);
    EXPECT_EQ(inputPanelInfo().visibleDesktop, workArea());
}

TEST(ClipboardTest, RegisteredFormatsAndBlocks) {
    TestDriver driver;
    const auto format = registerClipboardFormat(u"ZAVRO_FileCopy");
    // Registered formats get ids of 0xC000 or more.
    EXPECT_GE(format, 0xC000u);
    // Names are matched case-insensitively, so both spellings give one id.
    EXPECT_EQ(registerClipboardFormat(u"zavro_filecopy"), format);
    EXPECT_NE(registerClipboardFormat(u"Other"), format);
    // Setting data fails while the clipboard is not open.
    EXPECT_FALSE(setClipboardData(format, MemoryBlock(4)));  // not open
    ASSERT_TRUE(openClipboard(kNoWindow));
    // A second open fails while the first is still open.
    EXPECT_FALSE(openClipboard(kNoWindow));
    emptyClipboard();
    MemoryBlock block(3);
    // The block's bytes are written between lock and unlock.
    auto bytes = block.lock();
    bytes[0] = std::byte{7};
    block.unlock();
    EXPECT_TRUE(setClipboardData(format, block));
    EXPECT_TRUE(closeClipboard());
    EXPECT_TRUE(isClipboardFormatAvailable(format));
    // Only the registered format is on the clipboard; text is not.
    EXPECT_FALSE(isClipboardFormatAvailable(cf::UnicodeText));
    ASSERT_TRUE(openClipboard(kNoWindow));
    MemoryBlock back = getClipboardData(format);
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back.lock()[0], std::byte{7});
    back.unlock();
    closeClipboard();
    EXPECT_TRUE(setClipboardText(kNoWindow, u"текст"));
    EXPECT_EQ(clipboardText(kNoWindow), WString(u"текст"));
    // Setting text replaces the clipboard contents, so the block's format is gone.
    EXPECT_FALSE(isClipboardFormatAvailable(format));
}

}  // namespace
}  // namespace zavro::ui
