#include <filesystem>

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "core/ShellTreeView.h"
#include "platform/fs/MountTable.h"

// The window keeps up with what others do on the device: files made and removed from a
// terminal, and storage cards that come while it is open.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;

class ChangesTest : public FrameFixture {
protected:
    void SetUp() override {
        TestDevice::writeHostFile(temp() / "notes.txt", "notes");
        std::filesystem::create_directories(temp() / "Sub");
    }
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    // The refresh timer's period, and a little more.
    void letTheTimerRun() { driver.advanceTime(timer::kRefreshMs + 100); }
};

TEST_F(ChangesTest, FilesMadeAndRemovedOutsideShowWithinTheRefreshPeriod) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    TestDevice::writeHostFile(temp() / "fresh.txt", "made in a terminal");
    driver.waitForIdle();
    EXPECT_LT(rowOf(frame, u"fresh"), 0);  // the timer carries the change out
    letTheTimerRun();
    EXPECT_GE(rowOf(frame, u"fresh"), 0);

    std::filesystem::remove(temp() / "notes.txt");
    letTheTimerRun();
    EXPECT_LT(rowOf(frame, u"notes"), 0);

    // A change elsewhere leaves the list as it is.
    const auto rows = listNames(frame);
    TestDevice::writeHostFile(device.store() / "My Documents" / "other.txt", "x");
    letTheTimerRun();
    EXPECT_EQ(listNames(frame), rows);
}

TEST_F(ChangesTest, TheRefreshWaitsWhileALabelIsEdited) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"notes"});
    ui::setFocus(frame.listWindow());
    driver.key(ui::vk::F2);
    TestDevice::writeHostFile(temp() / "fresh.txt", "x");
    letTheTimerRun();
    EXPECT_LT(rowOf(frame, u"fresh"), 0);
    driver.key(ui::vk::Escape);
    letTheTimerRun();
    EXPECT_GE(rowOf(frame, u"fresh"), 0);
    EXPECT_TRUE(std::filesystem::exists(temp() / "notes.txt"));
}

TEST_F(ChangesTest, ACardMountedWhileTheWindowIsOpenAppearsInTheTree) {
    const auto media = device.temp() / "media";
    std::filesystem::create_directories(media);
    ASSERT_TRUE(fs::MountTable::addMount({u"\\*", media, false, true, false, false}));
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    const auto findCard = [&] {
        return ui::sendMessage(frame.treeWindow(), core::shellTree::msg::FindPath, pidl::FileSystem,
                               reinterpret_cast<ui::LParam>(u"\\CARD"));
    };
    ASSERT_EQ(findCard(), 0);
    std::filesystem::create_directories(media / "CARD");
    TestDevice::writeHostFile(media / "CARD" / "photo.jpg", "jpeg");
    letTheTimerRun();
    EXPECT_NE(findCard(), 0);
    EXPECT_TRUE(frame.openPath(u"\\CARD"));
    driver.waitForIdle();
    EXPECT_GE(rowOf(frame, u"photo"), 0);

    // The card goes while its folder is shown: the window moves to what is left.
    std::filesystem::remove_all(media / "CARD");
    letTheTimerRun();
    EXPECT_EQ(findCard(), 0);
    EXPECT_NE(frame.currentPath(), u"\\CARD");
    EXPECT_LT(rowOf(frame, u"photo"), 0);
}

}  // namespace
}  // namespace zavro::explorer
