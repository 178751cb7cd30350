/*
 * Tests how an application record compares installed and offered versions, how the version summary
 * text is built, and how records are read from a parsed list and narrowed by the command line.
 */
#include <gtest/gtest.h>

#include "installer/ApplicationRecord.h"
#include "testing/TestDevice.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

ApplicationRecord record(int offered, int installed, bool estimated = false) {
    ApplicationRecord r;
    r.entry.version = offered;
    r.installed.version = installed;
    r.installed.estimated = estimated;
    return r;
}

TEST(ApplicationRecord, StateComparesInstalledWithOffered) {
    // An installed version of 0 means the application is not installed.
    EXPECT_EQ(record(125, 0).state(), ApplicationState::NotInstalled);
    EXPECT_EQ(record(125, 110).state(), ApplicationState::NewVersion);
    // An equal version offers nothing: the update window closes with its message.
    EXPECT_EQ(record(125, 125).state(), ApplicationState::Current);
    // An installed version above the offered one also counts as current.
    EXPECT_EQ(record(125, 130).state(), ApplicationState::Current);
}

TEST(ApplicationRecord, VersionSummaryNamesBothVersions) {
    const VersionTexts texts{u"Installed: ", u"Available: ", u"None", u" (or later) "};
    EXPECT_EQ(versionSummary(record(125, 0), texts), u"Installed: \tNone\nAvailable: \t1.25");
    // An installed version of 100 is shown as the none text, just like 0.
    EXPECT_EQ(versionSummary(record(125, 100), texts), u"Installed: \tNone\nAvailable: \t1.25");
    EXPECT_EQ(versionSummary(record(125, 110), texts), u"Installed: \t1.10 \nAvailable: \t1.25");
    // An estimated version gets the "(or later)" text after the space that always follows the
    // installed version, which gives two spaces here.
    EXPECT_EQ(versionSummary(record(125, 110, true), texts),
              u"Installed: \t1.10  (or later) \nAvailable: \t1.25");
}

TEST(ApplicationRecord, RecordsFollowTheListAndTheFilter) {
    const zavro::testing::TestDevice device;
    auto list = UpdateList::parse(
        "[General]\r\nApplications=[A],[Bad],[B],[Missing]\r\n[A]\r\nInstallName=A\r\nVersion=120\r\n"
        "[Bad]\r\nInstallName=..\\x\r\n[B]\r\nInstallName=B\r\n");
    ASSERT_TRUE(list.ok());
    InstallerCommandLine all;
    // A default command line filters nothing, so only the list decides which records appear.
    const auto records = readApplicationRecords(*list, all);
    // An unsafe install name, and a section the list names but does not hold (no install name),
    // leave their applications out.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].entry.section, u"[A]");
    EXPECT_EQ(records[1].entry.section, u"[B]");

    // "-app=b" selects [B] despite the difference in case, and "-version=100" is taken as its
    // installed version.
    InstallerCommandLine one = parseInstallerCommandLine(u"-app=b -version=100");
    const auto filtered = readApplicationRecords(*list, one);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].entry.section, u"[B]");
    EXPECT_EQ(filtered[0].installed.version, 100);
}

}  // namespace
