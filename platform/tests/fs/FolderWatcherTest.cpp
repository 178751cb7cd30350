/*
 * Tests that a folder watcher reports changed device folders through a pollable descriptor. Each
 * step changes files with the ordinary file operations, waits for the descriptor to become
 * readable, and then drains the list of changed folders. The test expects one entry per changed
 * folder even after several changes. Entries come back in the device's own spelling, not in the
 * case the folder was watched with.
 */
#include <poll.h>

#include <gtest/gtest.h>

#include "platform/fs/FileOperations.h"
#include "platform/fs/FolderWatcher.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;

// Waits up to five seconds for the descriptor to become readable. On a timeout or a poll error it
// returns an empty list, so a missing notification fails the comparison instead of hanging the
// test.
std::vector<WString> waitForChanges(FolderWatcher& watcher) {
    pollfd fd{watcher.descriptor(), POLLIN, 0};
    if (poll(&fd, 1, 5000) != 1)
        return {};
    return watcher.changedFolders();
}

TEST(FolderWatcher, ReportsEachChangedFolderOnce) {
    TestDevice device;
    auto watcher = FolderWatcher::create();
    ASSERT_TRUE(watcher.ok());
    ASSERT_TRUE(watcher->watch(u"\\my documents").ok());
    ASSERT_TRUE(watcher->watch(u"\\Temp").ok());
    // A folder that does not exist cannot be watched, and nothing is pending before any change is
    // made.
    EXPECT_EQ(watcher->watch(u"\\Nowhere").error(), err::FileNotFound);
    EXPECT_TRUE(watcher->changedFolders().empty());

    ASSERT_TRUE(createDirectory(u"\\My Documents\\A").ok());
    ASSERT_TRUE(createDirectory(u"\\My Documents\\B").ok());
    EXPECT_EQ(waitForChanges(*watcher), std::vector<WString>{u"\\My Documents"});

    ASSERT_TRUE(moveFile(u"\\My Documents\\A", u"\\Temp\\A").ok());
    std::vector<WString> changed = waitForChanges(*watcher);
    // Both ends of the move may arrive in one read or in two.
    if (changed.size() == 1) {
        const auto more = waitForChanges(*watcher);
        changed.insert(changed.end(), more.begin(), more.end());
    }
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<WString>{u"\\My Documents", u"\\Temp"}));

    // Unwatched in a different case than it was watched in. From here on, removing \Temp\A must no
    // longer report \Temp, while \My Documents is still reported.
    watcher->unwatch(u"\\TEMP");
    ASSERT_TRUE(removeDirectory(u"\\Temp\\A").ok());
    ASSERT_TRUE(removeDirectory(u"\\My Documents\\B").ok());
    EXPECT_EQ(waitForChanges(*watcher), std::vector<WString>{u"\\My Documents"});
}

}  // namespace
}  // namespace zavro::fs
