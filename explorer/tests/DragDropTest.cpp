/*
 * These tests carry files with the pen from the list onto tree nodes, pressing, moving and lifting
 * through the driver. A whenIdle callback, queued before the pen lifts, answers the drop's menu by
 * keys. startDragging shows the tree, turns on drag mode, applies an all-zero FileConfirm and
 * expands \Temp so its child folders have nodes. driver.advanceTime steps simulated time, to test
 * the pauses for opening a held folder and for scrolling at the tree's edge.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "core/ShellTreeView.h"
#include "platform/ui/Beep.h"
#include "platform/ui/TreeView.h"

// Files carried with the pen from the list onto the tree's folders and the recycle bin.
namespace zavro::explorer {
namespace {

namespace tv = ui::treeview;

class DragDropTest : public FrameFixture {
protected:
    void SetUp() override {
        TestDevice::writeHostFile(temp() / "notes.txt", "notes");
        TestDevice::writeHostFile(temp() / "other.txt", "other");
        std::filesystem::create_directories(temp() / "Sub" / "Deeper");
    }
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    // The window on \Temp with the tree shown and the list in drag mode.
    MainFrame& startDragging() {
        MainFrame& frame = start(Mode::Explorer, u"\\Temp");
        frame.runCommand(command::ShowTree);
        frame.runCommand(command::DragMode);
        frame.applyOptions(frame.options(), frame.fileFilter(), FileConfirm{0, 0, 0, 0}, false);
        // Expands \Temp so that node() can find \Temp\Sub in the tree.
        ui::sendMessage(frame.treeWindow(), tv::msg::Expand, tv::tve::Expand,
                        static_cast<ui::LParam>(node(frame, u"\\Temp")));
        driver.waitForIdle();
        return frame;
    }

    // Maps a device path to its tree node. Tests treat kNoItem as not found.
    static tv::TreeItem node(const MainFrame& frame, const char16_t* path) {
        return static_cast<tv::TreeItem>(
            ui::sendMessage(frame.treeWindow(), core::shellTree::msg::FindPath, pidl::FileSystem,
                            reinterpret_cast<ui::LParam>(path)));
    }

    static ui::Point nodePoint(const MainFrame& frame, tv::TreeItem item) {
        // Scrolls the node into view first, so the centre returned lies on screen.
        ui::sendMessage(frame.treeWindow(), tv::msg::EnsureVisible, 0,
                        static_cast<ui::LParam>(item));
        ui::Rect rect = tv::itemRectQuery(item);
        ui::sendMessage(frame.treeWindow(), tv::msg::GetItemRect, 1,
                        reinterpret_cast<ui::LParam>(&rect));
        return ui::clientToScreen(frame.treeWindow(),
                                  {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    // Carries the pen from one point to another; the drop's menu, when it opens, is answered
    // with its n-th entry (-1: closed).
    void dragAndChoose(ui::Point from, ui::Point to, int entry) {
        // The first 20-pixel move leaves the press point, so the drag begins before the pen
        // reaches the target.
        driver.penDown(from);
        driver.penMove({from.x, from.y + 20});
        driver.penMove(to);
        ui::whenIdle([this, entry] {
            if (entry < 0) {
                driver.key(ui::vk::Escape);
                return;
            }
            // Entry n takes n + 1 Downs before Return. Entry 0 is one Down, and entry 1 is two.
            for (int step = 0; step <= entry; ++step)
                driver.key(ui::vk::Down);
            driver.key(ui::vk::Return);
        });
        driver.penUp(to);
        driver.waitForIdle();
    }
};

TEST_F(DragDropTest, AFileDroppedOnATreeFolderIsCopiedOrMoved) {
    MainFrame& frame = startDragging();
    const tv::TreeItem sub = node(frame, u"\\Temp\\Sub");
    ASSERT_NE(sub, tv::kNoItem);
    const std::size_t beeps = ui::beepCount();
    // Entry 0 copies: notes.txt then exists both in Sub and in Temp.
    dragAndChoose(rowPoint(frame, rowOf(frame, u"notes")), nodePoint(frame, sub), 0);
    EXPECT_EQ(ui::beepCount(), beeps + 2);  // the drag starts, a source drops
    EXPECT_EQ(TestDevice::readHostFile(temp() / "Sub" / "notes.txt"), "notes");
    EXPECT_TRUE(std::filesystem::exists(temp() / "notes.txt"));
    // The folder dropped on is shown.
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\Sub");

    // The drop moved the frame into Sub. Up returns to \Temp so other's row can be found.
    frame.runCommand(command::Up);
    driver.waitForIdle();
    // Entry 1 moves: other.txt appears in Sub and leaves Temp.
    dragAndChoose(rowPoint(frame, rowOf(frame, u"other")), nodePoint(frame, node(frame, u"\\Temp\\Sub")),
                  1);
    EXPECT_EQ(TestDevice::readHostFile(temp() / "Sub" / "other.txt"), "other");
    EXPECT_FALSE(std::filesystem::exists(temp() / "other.txt"));
}

TEST_F(DragDropTest, TheRecycleBinTakesADropWithoutAsking) {
    MainFrame& frame = startDragging();
    tv::TreeItem bin = tv::kNoItem;
    for (const RootEntry& root : frame.roots()) {
        if (root.item->kind & pidl::RecycleBinRoot)
            bin = root.node;
    }
    ASSERT_NE(bin, tv::kNoItem);
    const ui::Point to = nodePoint(frame, bin);
    // The bin asks nothing, so the queued Escape answers no menu. The file leaves Temp and the bin
    // is shown holding it.
    dragAndChoose(rowPoint(frame, rowOf(frame, u"notes")), to, -1);
    EXPECT_FALSE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_GE(rowOf(frame, u"notes"), 0);  // the bin is shown, with the file in it
}

TEST_F(DragDropTest, ADropOnAFileOrAnEscapeLeavesEverything) {
    MainFrame& frame = startDragging();
    const std::size_t beeps = ui::beepCount();
    // A row is no drop target, so the drop is refused with a beep.
    dragAndChoose(rowPoint(frame, rowOf(frame, u"notes")), rowPoint(frame, rowOf(frame, u"other")),
                  -1);
    EXPECT_EQ(ui::beepCount(), beeps + 2);  // the start, and the refusal
    const ui::Point from = rowPoint(frame, rowOf(frame, u"notes"));
    const ui::Point to = nodePoint(frame, node(frame, u"\\Temp\\Sub"));
    driver.penDown(from);
    driver.penMove({from.x, from.y + 20});
    driver.penMove(to);
    // Escape while still dragging cancels before the pen lifts, so nothing is copied and the
    // folder stays \Temp.
    driver.key(ui::vk::Escape);
    driver.penUp(to);
    driver.waitForIdle();
    EXPECT_FALSE(std::filesystem::exists(temp() / "Sub" / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
}

TEST_F(DragDropTest, AFolderHeldUnderThePenOpens) {
    MainFrame& frame = startDragging();
    const tv::TreeItem sub = node(frame, u"\\Temp\\Sub");
    const ui::Point from = rowPoint(frame, rowOf(frame, u"notes"));
    driver.penDown(from);
    driver.penMove({from.x, from.y + 20});
    driver.penMove(nodePoint(frame, sub));
    const auto expanded = [&] {
        return (ui::sendMessage(frame.treeWindow(), tv::msg::GetItemState,
                                static_cast<ui::WParam>(sub), tv::tvis::Expanded) &
                tv::tvis::Expanded) != 0;
    };
    // Not yet expanded after 500 ms of simulated hover, but expanded once it reaches 900 ms.
    driver.advanceTime(500);
    EXPECT_FALSE(expanded());
    keepScreenshot("explorer-drag");
    driver.advanceTime(400);
    EXPECT_TRUE(expanded());
    driver.key(ui::vk::Escape);
    driver.penUp(nodePoint(frame, sub));
}

// The pen on the last node in view scrolls the tree one node at a time, with a pause between.
TEST_F(DragDropTest, ThePenAtTheTreesEdgeScrollsItOneNodePerPause) {
    // Forty folders, Folder100 to Folder139, make the expanded tree taller than its window.
    for (int i = 0; i < 40; ++i)
        std::filesystem::create_directories(temp() / ("Folder" + std::to_string(100 + i)));
    MainFrame& frame = startDragging();
    const ui::WindowHandle tree = frame.treeWindow();
    // Scrolls the root into view so the tree starts at its top.
    ui::sendMessage(tree, tv::msg::EnsureVisible, 0,
                    ui::sendMessage(tree, tv::msg::GetNextItem, tv::tvgn::Root, 0));
    const auto firstVisible = [&] {
        return static_cast<tv::TreeItem>(
            ui::sendMessage(tree, tv::msg::GetNextItem, tv::tvgn::FirstVisible, 0));
    };
    const tv::TreeItem top = firstVisible();
    // A point on the lowest node in view.
    const ui::Rect client = ui::clientRect(tree);
    // Four pixels above the client's bottom edge. HitTest must find a node there for the test to
    // hold.
    const ui::Point edge{client.width() / 2, client.bottom - 4};
    tv::HitTestInfo hit{.point = edge};
    ASSERT_NE(ui::sendMessage(tree, tv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit)), 0);

    const ui::Point from = rowPoint(frame, rowOf(frame, u"Folder100"));
    driver.penDown(from);
    driver.penMove({from.x, from.y + 20});
    driver.penMove(ui::clientToScreen(tree, edge));
    const tv::TreeItem once = firstVisible();
    EXPECT_NE(once, top) << "the hidden neighbour came into view";
    // A 2-pixel sideways move within the pause must not scroll again.
    driver.penMove(ui::clientToScreen(tree, {edge.x + 2, edge.y}));
    EXPECT_EQ(firstVisible(), once) << "no second step before the pause";
    // After 80 ms of simulated time, moving back onto the edge scrolls one more node.
    driver.advanceTime(80);
    driver.penMove(ui::clientToScreen(tree, edge));
    EXPECT_NE(firstVisible(), once);
    driver.key(ui::vk::Escape);
    driver.penUp(ui::clientToScreen(tree, edge));
}

}  // namespace
}  // namespace zavro::explorer
