/*
 * Stores FTP locations with storeLocation and reads them back with loadStoredSite after emptying
 * the ftpSites() cache. Each setting therefore has to survive the stored form, not just sit in
 * memory. The fixture empties the cache again after every test so no location carries over. Its
 * TestDevice supplies the device folders that hold shortcut files.
 */
#include <gtest/gtest.h>

#include "ftp/FtpLocationStore.h"
#include "ftp/PasswordCipher.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

class LocationStoreTest : public ::testing::Test {
protected:
    void TearDown() override { ftpSites().clear(); }

    // Fills in the name, host and user that storeLocation requires, so a test can blank one of
    // them to make the location incomplete.
    static FtpLocation location(WStringView name, WStringView host = u"127.0.0.1") {
        FtpLocation site = FtpLocation::named(WString(name));
        site.host = WString(host);
        site.user = u"tester";
        return site;
    }

    zavro::testing::TestDevice m_device;
};

TEST_F(LocationStoreTest, KeepsEverySettingAndA62CharacterPassword) {
    // The Cyrillic name checks that names outside ASCII are stored and found again. The length is
    // asserted before storing, so a changed literal fails at once.
    FtpLocation site = location(u"Работа");
    site.password = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_EQ(site.password.size(), 62u);
    site.remoteDir = u"/pub/files";
    site.localDir = u"\\Temp";
    site.passive = true;
    site.port = 2121;
    ASSERT_EQ(storeLocation(site, true), saveMessage::Saved);

    // Emptying the cache forces loadStoredSite to read the stored values rather than the object
    // just saved.
    ftpSites().clear();
    FtpSite* loaded = loadStoredSite(u"Работа");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->password, site.password);
    EXPECT_EQ(loaded->host, u"127.0.0.1");
    EXPECT_EQ(loaded->user, u"tester");
    EXPECT_EQ(loaded->remoteDir, u"/pub/files");
    EXPECT_EQ(loaded->localDir, u"\\Temp");
    EXPECT_TRUE(loaded->passive);
    EXPECT_FALSE(loaded->anonymous);
    EXPECT_EQ(loaded->port, 2121);
}

TEST_F(LocationStoreTest, ADecipheredPasswordEndsWithinItsLimit) {
    FtpLocation site = location(u"long");
    ASSERT_EQ(storeLocation(site, true), saveMessage::Saved);
    // A value written elsewhere with a password longer than a location may hold.
    auto key =
        registry::openKey(registry::RootKey::LocalMachine, WString(kLocationsKey) + u"\\long");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(
        key->setValue(u"Password", registry::type::Binary, *encipherPassword(WString(79, u'x')))
            .ok());
    // The Password value was overwritten by hand with 79 enciphered characters. Loading must cut
    // them to limit::Password rather than refuse the location.
    ftpSites().clear();
    FtpSite* loaded = loadStoredSite(u"long");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->password, WString(limit::Password, u'x'));
}

TEST_F(LocationStoreTest, ShowsThePortInTheUrlOnlyWhenItIsNot21) {
    // The default port 21 is left out of displayUrl; 2121 appears after the host, separated by a
    // colon.
    FtpLocation site = location(u"a", u"ftp.example.invalid");
    EXPECT_EQ(displayUrl(site, u"/pub/a.txt"), u"ftp://ftp.example.invalid/pub/a.txt");
    site.port = 2121;
    EXPECT_EQ(displayUrl(site, u"/pub/a.txt"), u"ftp://ftp.example.invalid:2121/pub/a.txt");
}

TEST_F(LocationStoreTest, StoresTheHostWithoutItsFtpPrefix) {
    for (const WStringView host : {u"FTP://127.0.0.1", u"ftp://127.0.0.1", u"127.0.0.1"}) {
        ftpSites().clear();
        (void)deleteLocation(u"prefixed");
        ASSERT_EQ(storeLocation(location(u"prefixed", host), true), saveMessage::Saved);
        ftpSites().clear();
        FtpSite* loaded = loadStoredSite(u"prefixed");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->host, u"127.0.0.1");
        EXPECT_EQ(loaded->remoteDir, u"/") << "an empty remote folder is the server's root";
    }
}

TEST_F(LocationStoreTest, RefusesIncompleteSettingsAndTakenNames) {
    FtpLocation noUser = location(u"n");
    noUser.user.clear();
    // Each case lacks a required part: an empty name, an empty host, no user, or a name holding a
    // backslash. All of them give MissingFields.
    const struct {
        FtpLocation site;
        std::uint32_t message;
    } cases[] = {
        {location(u""), saveMessage::MissingFields},
        {location(u"n", u""), saveMessage::MissingFields},
        {noUser, saveMessage::MissingFields},
        {location(u"a\\b"), saveMessage::MissingFields},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storeLocation(c.site, true), c.message);

    // A second argument of true stores a new location, which may not take an existing name. A
    // value of false edits the location of that name and replaces its settings.
    ASSERT_EQ(storeLocation(location(u"taken"), true), saveMessage::Saved);
    FtpLocation again = location(u"taken", u"other.invalid");
    EXPECT_EQ(storeLocation(again, true), saveMessage::NameExists);
    // The refused store must leave the cached location as it was.
    EXPECT_EQ(ftpSites().find(u"taken")->host, u"127.0.0.1");
    EXPECT_EQ(storeLocation(again, false), saveMessage::Saved) << "editing keeps the name";
    EXPECT_EQ(ftpSites().find(u"taken")->host, u"other.invalid");
}

TEST_F(LocationStoreTest, KeepsLongNamesApart) {
    // Names that agree in their first 31 characters are two locations.
    const WString common(31, u'n');
    ASSERT_EQ(storeLocation(location(common + u"-first"), true), saveMessage::Saved);
    ASSERT_EQ(storeLocation(location(common + u"-second", u"10.0.0.2"), true), saveMessage::Saved);
    // The two names must be listed as two entries, and each load must find its own host.
    const std::vector<WString> names = storedLocationNames();
    ASSERT_EQ(names.size(), 2u);
    ftpSites().clear();
    EXPECT_EQ(loadStoredSite(common + u"-first")->host, u"127.0.0.1");
    EXPECT_EQ(loadStoredSite(common + u"-second")->host, u"10.0.0.2");
}

TEST_F(LocationStoreTest, WritesAShortcutButNeverOverAFile) {
    // The device path "\\Temp\\old.url" maps to store()/Temp/old.url on the host, so the test can
    // write and read the file directly.
    zavro::testing::TestDevice::writeHostFile(m_device.store() / "Temp" / "old.url", "mine");
    // An existing file at the path makes writeInternetShortcut fail without touching the file's
    // content.
    EXPECT_FALSE(writeInternetShortcut(u"\\Temp\\old.url", u"ftp://h:2121/a").ok());
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(m_device.store() / "Temp" / "old.url"),
              "mine");
    ASSERT_TRUE(writeInternetShortcut(u"\\Temp\\new.url", u"ftp://h:2121/a/b.txt").ok());
    // A new shortcut holds an "[InternetShortcut]" section and the URL line, with LF line ends.
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(m_device.store() / "Temp" / "new.url"),
              "[InternetShortcut]\nURL=ftp://h:2121/a/b.txt\n");
}

}  // namespace
}  // namespace zavro::ftp
