#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/FileOperations.h"
#include "platform/text/Utf.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

class FileOperationsTest : public ::testing::Test {
protected:
    CoreTestDevice m_device;
};

TEST_F(FileOperationsTest, DuplicateNamesTakeTheFirstFreeNumber) {
    TestDevice::writeHostFile(m_device.store() / "Temp" / "a.txt", "a");
    EXPECT_EQ(duplicateName(u"\\Temp", u"a.txt"), u"Копия a.txt");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "Копия a.txt", "a");
    EXPECT_EQ(duplicateName(u"\\Temp", u"a.txt"), u"Копия (2) a.txt");
    // A copy of a copy loses the prefix it already had.
    EXPECT_EQ(duplicateName(u"\\Temp", u"Копия a.txt"), u"Копия (2) a.txt");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "Копия (2) a.txt", "a");
    EXPECT_EQ(duplicateName(u"\\Temp", u"Копия (2) a.txt"), u"Копия (3) a.txt");
}

TEST_F(FileOperationsTest, VolumesAreInternalStorageAndEachCard) {
    const auto card = m_device.hostFolder("card");
    const auto other = m_device.hostFolder("other");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false}).ok());
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Other", other, false, true, false}).ok());
    struct Case {
        WStringView a, b;
        bool same;
    };
    const Case cases[] = {
        {u"\\Temp\\x", u"\\My Documents", true},
        {u"\\Card\\x", u"\\card\\sub", true},
        {u"\\Card\\x", u"\\Temp", false},
        {u"\\Card\\x", u"\\Other", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onSameVolume(c.a, c.b), c.same) << text::toUtf8(c.a);
}

}  // namespace
}  // namespace zavro::core
