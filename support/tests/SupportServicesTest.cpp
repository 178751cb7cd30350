/*
 * Covers the shortcut, special folder, date format and link services on a fresh TestDevice per
 * test. LinkTest puts fake xdg-open and xdg-email scripts first on PATH. Each script writes its
 * own path and then its arguments, one per line, to a file named called, so a test can see which
 * program ran and with what.
 */
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/fs/FileOperations.h"
#include "platform/registry/Settings.h"
#include "platform/sys/NamedEvent.h"
#include "support/DateFormat.h"
#include "support/Links.h"
#include "support/SpecialFolders.h"
#include "support/TodayShortcuts.h"
#include "testing/TestDevice.h"

namespace zavro::support {
namespace {

using registry::RootKey;

constexpr WStringView kShortcuts = u"Software\\Zavro\\HomePanel\\Shortcuts";

class SupportServicesTest : public ::testing::Test {
protected:
    testing::TestDevice m_device;
};

TEST_F(SupportServicesTest, ShortcutTakesTheFirstFreeNumberAndSignalsThePanel) {
    // Numbers 0000 and 0002 are taken, so the first add must take 0001 and the second 0003.
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kShortcuts, u"0000", u"\\a").ok());
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kShortcuts, u"0002", u"\\c").ok());
    // The auto-reset event exists before the call, so wait(0) can see the signal without blocking.
    auto event = sys::NamedEvent::create(u"HomePanel_UpdateEvent", sys::EventReset::Auto, false);
    ASSERT_TRUE(event.ok());

    EXPECT_TRUE(addTodayShortcut(u"\\My Documents\\b.txt"));
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, kShortcuts, u"0001"),
              u"\\My Documents\\b.txt");
    EXPECT_TRUE(event->wait(0));
    EXPECT_TRUE(addTodayShortcut(u"\\d"));
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, kShortcuts, u"0003"), u"\\d");
}

TEST_F(SupportServicesTest, SpecialFolders) {
    EXPECT_EQ(getSpecialFolderPath(folder::Programs), u"\\Windows\\Start Menu\\Programs");
    EXPECT_EQ(getSpecialFolderPath(folder::Personal), u"\\My Documents");
    EXPECT_EQ(getSpecialFolderPath(folder::Favorites), u"\\Windows\\Start Menu");
    EXPECT_EQ(getSpecialFolderPath(folder::StartMenu), u"\\Windows\\Start Menu");
    EXPECT_EQ(getSpecialFolderPath(folder::Startup), u"\\Windows\\StartUp");
    EXPECT_FALSE(getSpecialFolderPath(99).has_value());
}

// networkFolderPath caches its first result, so the uncached computeNetworkFolderPath is called
// directly. A German locale gives \Network until \Netzwerk exists. A Russian locale has no table
// entry and gives \Network even though that folder now exists.
TEST_F(SupportServicesTest, NetworkFolderIsLocalisedOnlyWhenTheFolderExists) {
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(computeNetworkFolderPath(), u"\\Network");
    ASSERT_TRUE(fs::createDirectory(u"\\Netzwerk").ok());
    EXPECT_EQ(computeNetworkFolderPath(), u"\\Netzwerk");
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(computeNetworkFolderPath(), u"\\Network");
    if (saved) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST(DateFormat, ShortDateAndTimeWithoutSeconds) {
    // The C locale's short date is month/day/year; the time is shown in local time.
    setenv("TZ", "UTC", 1);
    tzset();
    const sys::FileTime time = *sys::systemTimeToFileTime({2026, 12, 6, 12, 14, 5, 30, 0});
    const WString formatted = formatFileDateTime(time);
    EXPECT_EQ(formatted, u"12/12/26 14:05");
    EXPECT_EQ(formatFileDate(time), u"12/12/26");
    // A zero file time formats as an empty string.
    EXPECT_EQ(formatFileDateTime({}), u"");
    unsetenv("TZ");
    tzset();
}

// A stand-in for the desktop's programs that records how it was called.
class LinkTest : public SupportServicesTest {
protected:
    void SetUp() override {
        m_bin = m_device.hostFolder("bin");
        for (const char* program : {"xdg-open", "xdg-email"}) {
            const auto path = m_bin / program;
            // $0 is written first, so the output tells xdg-email and xdg-open apart.
            std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \""
                                << (m_bin / "called").string() << "\"\n";
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        m_savedPath = std::getenv("PATH");
        // The script folder is put first on PATH so it wins over any real program. TearDown
        // restores the saved PATH.
        setenv("PATH", (m_bin.string() + ":" + m_savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    std::string called() {
        // Polls for up to 200 × 10 ms because the program may finish after openLink returns. The
        // extra 20 ms lets the write complete.
        for (int i = 0; i < 200 && !std::filesystem::exists(m_bin / "called"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(m_bin / "called");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The file is removed so the next call waits for fresh output.
        std::filesystem::remove(m_bin / "called");
        return text;
    }

    std::filesystem::path m_bin;
    std::string m_savedPath;
};

TEST_F(LinkTest, MailAddressesGoToTheMailProgramAndTheRestToTheBrowser) {
    // The uppercase MAILTO scheme still goes to xdg-email, and the address is passed without the
    // scheme.
    EXPECT_TRUE(openLink(u"MAILTO:someone@example.org"));
    EXPECT_EQ(called(), (m_bin / "xdg-email").string() + "\nsomeone@example.org\n");
    // The space stays in the URL, which arrives as a single argument.
    EXPECT_TRUE(openLink(u"http://127.0.0.1/a b"));
    EXPECT_EQ(called(), (m_bin / "xdg-open").string() + "\nhttp://127.0.0.1/a b\n");
}

}  // namespace
}  // namespace zavro::support
