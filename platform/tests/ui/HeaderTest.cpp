#include <array>

#include "NotifyFixture.h"
#include "platform/ui/Header.h"

namespace zavro::ui {
namespace {

namespace hdm = header::msg;
namespace hdn = header::hdn;

class HeaderTest : public testing::NotifyFixture {
protected:
    // Columns of 100, 60 and 80 pixels.
    WindowHandle makeHeader(std::uint32_t style) {
        const WindowHandle h =
            control(header::kClassName, style | header::style::Buttons, {0, 0, 300, 24});
        int index = 0;
        for (const auto& [title, width] :
             {std::pair{u"Name", 100}, std::pair{u"Size", 60}, std::pair{u"Date", 80}}) {
            WString text(title);
            header::HeaderItem item{header::hdi::Text | header::hdi::Width};
            item.text = text.data();
            item.width = width;
            sendMessage(h, hdm::InsertItem, static_cast<WParam>(index++), toLParam(&item));
        }
        return h;
    }

    static std::array<int, 3> order(WindowHandle h) {
        std::array<int, 3> out{};
        sendMessage(h, hdm::GetOrderArray, out.size(), toLParam(out.data()));
        return out;
    }

    static int widthOf(WindowHandle h, int index) {
        header::HeaderItem item{header::hdi::Width};
        sendMessage(h, hdm::GetItem, static_cast<WParam>(index), toLParam(&item));
        return item.width;
    }

    void drag(WindowHandle h, int fromX, int toX) {
        driver.drag(clientToScreen(h, {fromX, 12}), clientToScreen(h, {toX, 12}));
    }
};

// A tap reports the column; a divider dragged sideways resizes the column on its left, live,
// unless the parent refuses to start.
TEST_F(HeaderTest, TapsClickAndDividersResize) {
    const WindowHandle h = makeHeader(0);
    std::vector<int> clicked;
    record = [&](NotifyHeader& n) {
        if (n.code == hdn::ItemClick)
            clicked.push_back(reinterpret_cast<header::HeaderNotify&>(n).item);
    };
    driver.tap(h, {130, 12});
    EXPECT_EQ(clicked, std::vector<int>{1});

    recorded.clear();
    drag(h, 100, 140);
    EXPECT_EQ(widthOf(h, 0), 140);
    EXPECT_EQ(widthOf(h, 1), 60);
    EXPECT_EQ(recorded.front(), hdn::BeginTrack);
    EXPECT_EQ(recorded.back(), hdn::EndTrack);
    EXPECT_GE(countOf(hdn::ItemChanged), 1u);
    EXPECT_EQ(countOf(hdn::ItemClick), 0u);
    Rect second;
    sendMessage(h, hdm::GetItemRect, 1, toLParam(&second));
    EXPECT_EQ(second, (Rect{140, 0, 200, 24}));

    reply = [](NotifyHeader& n) -> LResult { return n.code == hdn::BeginTrack; };
    drag(h, 140, 60);
    EXPECT_EQ(widthOf(h, 0), 140);
    // A column narrowed to nothing can be widened again from its divider.
    reply = nullptr;
    drag(h, 140, 0);
    EXPECT_EQ(widthOf(h, 0), 0);
    drag(h, 1, 50);
    EXPECT_EQ(widthOf(h, 0), 50);
}

// With drag-and-drop a column dragged past another's middle moves there, unless the parent
// refuses at the start or at the end; without it a drag is only a cancelled tap.
TEST_F(HeaderTest, DraggingAColumnReordersIt) {
    struct Case {
        const char* name;
        std::uint32_t style;
        std::uint32_t refused;  // the notification answered with a refusal
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"moved", header::style::DragDrop, 0, {1, 2, 0}},
        {"refused at the start", header::style::DragDrop, hdn::BeginDrag, {0, 1, 2}},
        {"refused at the end", header::style::DragDrop, hdn::EndDrag, {0, 1, 2}},
        {"no drag and drop", 0, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle h = makeHeader(c.style);
        recorded.clear();
        reply = [&](NotifyHeader& n) -> LResult { return c.refused && n.code == c.refused; };
        drag(h, 50, 230);
        EXPECT_EQ(order(h), c.expected);
        EXPECT_EQ(countOf(hdn::ItemClick), 0u);
        destroyWindow(h);
    }
    // A column dropped before the first lands first; the order array takes permutations only.
    const WindowHandle h = makeHeader(header::style::DragDrop);
    drag(h, 190, 10);
    EXPECT_EQ(order(h), (std::array{2, 0, 1}));
    Rect moved;
    sendMessage(h, hdm::GetItemRect, 2, toLParam(&moved));
    EXPECT_EQ(moved, (Rect{0, 0, 80, 24}));
    const std::array<int, 3> twice{0, 0, 1};
    EXPECT_EQ(sendMessage(h, hdm::SetOrderArray, 3, toLParam(twice.data())), 0);
    EXPECT_EQ(order(h), (std::array{2, 0, 1}));
    EXPECT_EQ(sendMessage(h, hdm::OrderToIndex, 0), 2);
}

// Deleting a column keeps the order of the others.
TEST_F(HeaderTest, InsertAndDeleteKeepTheOrder) {
    const WindowHandle h = makeHeader(0);
    const std::array<int, 3> reversed{2, 1, 0};
    ASSERT_EQ(sendMessage(h, hdm::SetOrderArray, 3, toLParam(reversed.data())), 1);
    EXPECT_EQ(sendMessage(h, hdm::DeleteItem, 1), 1);
    std::array<int, 2> left{};
    sendMessage(h, hdm::GetOrderArray, 2, toLParam(left.data()));
    EXPECT_EQ(left, (std::array{1, 0}));
    header::HeaderItem first{header::hdi::Width};
    first.width = 30;
    EXPECT_EQ(sendMessage(h, hdm::InsertItem, 0, toLParam(&first)), 0);
    std::array<int, 3> now{};
    sendMessage(h, hdm::GetOrderArray, 3, toLParam(now.data()));
    EXPECT_EQ(now, (std::array{0, 2, 1}));
    EXPECT_EQ(widthOf(h, 0), 30);
    EXPECT_EQ(widthOf(h, 1), 100);
    EXPECT_EQ(widthOf(h, 2), 80);
}

}  // namespace
}  // namespace zavro::ui
