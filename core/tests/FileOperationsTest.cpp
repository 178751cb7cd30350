/*
 * Tests the core's copy helpers on a CoreTestDevice whose store is a host folder. The helpers
 * covered are the naming of duplicates, the check of whether two device paths share a volume, and
 * the progress messages a copy sends. Each test first writes host files or adds mounts, then calls
 * the core function and compares the result. ProgressRecorder acts as both the copy's loop control
 * and its progress sink, so the exact sequence of bar messages can be checked.
 */
#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/FileOperations.h"
#include "platform/text/Utf.h"
#include "support/ProgressMessages.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// gtest builds a fresh fixture, and so a fresh m_device, for each test; the tests reach the
// device's files through m_device.store().
class FileOperationsTest : public ::testing::Test {
protected:
    CoreTestDevice m_device;
};

// Each step adds the name just produced, so the next call must move on. With only a.txt present
// the plain prefix is free. Once "Копия a.txt" exists, the name moves to "(2)".
TEST_F(FileOperationsTest, DuplicateNamesTakeTheFirstFreeNumber) {
    TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "a");
    EXPECT_EQ(duplicateName(u"\\Temp", u"a.txt"), u"Копия a.txt");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "Копия a.txt", "a");
    EXPECT_EQ(duplicateName(u"\\Temp", u"a.txt"), u"Копия (2) a.txt");
    // A copy of a copy loses the prefix it already had.
    EXPECT_EQ(duplicateName(u"\\Temp", u"Копия a.txt"), u"Копия (2) a.txt");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "Копия (2) a.txt", "a");
    // Both "Копия a.txt" and "Копия (2) a.txt" now exist, so duplicating the "(2)" copy strips its
    // prefix back to a.txt, skips both taken names and lands on "(3)".
    EXPECT_EQ(duplicateName(u"\\Temp", u"Копия (2) a.txt"), u"Копия (3) a.txt");
}

TEST_F(FileOperationsTest, VolumesAreInternalStorageAndEachCard) {
    const auto card = m_device.hostFolder("card");
    const auto other = m_device.hostFolder("other");
    // Two mounts on separate host folders, so each one can be compared both with internal storage
    // and with the other.
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false}).ok());
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Other", other, false, true, false}).ok());
    struct Case {
        WStringView a, b;
        bool same;
    };
    // The second case pairs "\Card\x" with "\card\sub" and expects the same volume, so mount names
    // match regardless of case. The last two cases show that internal storage and each card are
    // separate volumes.
    const Case cases[] = {
        {u"\\Temp\\x", u"\\My Documents", true},
        {u"\\Card\\x", u"\\card\\sub", true},
        {u"\\Card\\x", u"\\Temp", false},
        {u"\\Card\\x", u"\\Other", false},
    };
    // The first path is streamed into the failure message so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(onSameVolume(c.a, c.b), c.same) << text::toUtf8(c.a);
}

// Records the progress messages of a copy and answers every question with yes.
class ProgressRecorder final : public CopyLoopControl, public support::ProgressSink {
public:
    // One recorded send call; the defaulted operator== lets the test compare whole vectors of
    // these.
    struct Message {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;

    // Every confirmation is answered Yes, every error report returns true and notifications are
    // dropped, so the copy runs with no user.
    Answer confirm(std::uint32_t, WStringView, WStringView) override { return Answer::Yes; }
    bool reportError(std::uint32_t, WStringView, ErrorCode) override { return true; }
    void notify(std::uint32_t, WStringView) override {}
    // The recorder is its own sink, so every progress call of the copy lands in send below.
    support::ProgressSink* progress() override { return this; }
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) noexcept override {
        // The two text-line messages are dropped, so the recorded list holds only the bar ranges
        // and positions.
        if (message != support::msg::ProgressFirstLine &&
            message != support::msg::ProgressSecondLine)
            messages.push_back({message, wParam, lParam});
        return 0;
    }
};

// The overall bar follows a file larger than one step of the main bar, and is full for others.
TEST_F(FileOperationsTest, TheOverallBarShowsEachLargeFilesOwnProgress) {
    namespace pm = support::msg;
    // big.bin is 300000 bytes and small.txt is one byte. In the expected list, the big file gets
    // an overall range of 0 to 300000, while the small one sets the overall bar to 100 of 100,
    // already full.
    TestDevice::writeHostFile(m_device.store() / "Temp" / "big.bin", std::string(300000, 'b'));
    TestDevice::writeHostFile(m_device.store() / "Temp" / "small.txt", "s");
    ProgressRecorder recorder;
    const WString sources[] = {u"\\Temp\\big.bin", u"\\Temp\\small.txt"};
    // Both files go to "\My Documents"; any overwrite question the copy asks is answered Yes by
    // the recorder.
    ASSERT_TRUE(runFileOperation(Operation::Copy, sources, u"\\My Documents", recorder));
    using M = ProgressRecorder::Message;
    // The whole of each file reaches the main bar, the last piece too.
    const std::vector<M> expected = {
        {pm::ProgressOverallRange, 0, 300000}, {pm::ProgressMainPos, 300000, 1},
        {pm::ProgressOverallPos, 300000, 1},   {pm::ProgressOverallRange, 100, 100},
        {pm::ProgressMainPos, 1, 1},
    };
    // Exact comparison: an extra, missing or reordered range or position message fails the test.
    EXPECT_EQ(recorder.messages, expected);
}

}  // namespace
}  // namespace zavro::core
