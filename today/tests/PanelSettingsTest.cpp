/*
 * Tests the panel settings and the shortcut list, both kept under machine registry keys, and the
 * named update event. Each test gets a fresh TestDevice with an empty registry, so the cases cover
 * first load, a full save and read-back, values of the wrong size or range, and shortcuts stored
 * as numbered values that are read and deleted up to the first gap.
 */
#include <gtest/gtest.h>

#include "PanelSettings.h"
#include "platform/registry/Settings.h"
#include "platform/sys/NamedEvent.h"
#include "testing/TestDevice.h"

namespace zavro::today {
namespace {

using registry::RootKey;

// Each test builds its own device, so registry contents never carry over between tests.
class PanelSettingsTest : public ::testing::Test {
protected:
    testing::TestDevice device;
};

TEST_F(PanelSettingsTest, FreshDeviceGetsTheDefaultsAndTheDefaultShortcutsWrittenAtOnce) {
    // Loading on an empty registry already creates the settings key, as the next check shows.
    const PanelSettings settings = PanelSettings::load();
    EXPECT_EQ(settings, PanelSettings{});
    EXPECT_TRUE(registry::openKey(RootKey::LocalMachine, kSettingsKey).ok());

    const std::vector<WString> shortcuts = loadShortcuts();
    ASSERT_EQ(shortcuts.size(), 8u);
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        EXPECT_EQ(shortcuts[i], defaultShortcuts()[i]);
    // Shortcut values are named by their index as four zero-padded digits, so the eighth is
    // "0007".
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, kShortcutsKey, u"0007"),
              WString(defaultShortcuts()[7]));
    // A list emptied on purpose stays empty: only a missing subkey gets the defaults.
    ASSERT_TRUE(saveShortcuts({}));
    EXPECT_TRUE(loadShortcuts().empty());
}

TEST_F(PanelSettingsTest, SavedSettingsReadBackAndOddValuesKeepTheirDefaults) {
    PanelSettings changed;
    changed.skin = u"Dark";
    changed.showBattBackup = true;
    changed.allowStorageStats = false;
    changed.hideStorages = {u"Память", u"Card"};
    changed.storageAction = 1;
    changed.storageDisplayMode = StorageMode::Percent;
    ASSERT_TRUE(changed.save());
    EXPECT_EQ(PanelSettings::load(), changed);
    // The hidden-storage check ignores case but compares whole names: "CARD" matches "Card",
    // "Storage Card" does not.
    EXPECT_TRUE(changed.hides(u"CARD"));
    EXPECT_FALSE(changed.hides(u"Storage Card"));

    // A DWORD of another size and a mode that does not exist leave the defaults.
    const auto key = registry::openKey(RootKey::LocalMachine, kSettingsKey);
    // Two bytes stored under the DWORD type must be ignored, leaving AllowBattStats at its default
    // true.
    const std::byte two[2] = {};
    ASSERT_TRUE(key->setValue(u"AllowBattStats", registry::type::Dword, two));
    ASSERT_TRUE(registry::writeDword(*key, u"StorageDisplayMode", 9));
    const PanelSettings read = PanelSettings::load();
    EXPECT_TRUE(read.allowBattStats);
    EXPECT_EQ(read.storageDisplayMode, StorageMode::Free);
}

TEST_F(PanelSettingsTest, ShortcutsStopAtTheFirstGapAndSavingDeletesTheRest) {
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kShortcutsKey, u"0000", u"\\a.exe"));
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kShortcutsKey, u"0001", u"\\b.exe"));
    // "0002" is missing, so reading stops after "0001" and "\\d.exe" under "0003" is never seen.
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kShortcutsKey, u"0003", u"\\d.exe"));
    EXPECT_EQ(loadShortcuts(), (std::vector<WString>{u"\\a.exe", u"\\b.exe"}));

    const std::vector<WString> one = {u"\\z.exe"};
    ASSERT_TRUE(saveShortcuts(one));
    EXPECT_EQ(loadShortcuts(), one);
    EXPECT_FALSE(registry::readString(RootKey::LocalMachine, kShortcutsKey, u"0001"));
    // Deleting stops at the first missing number, as reading does.
    EXPECT_TRUE(registry::readString(RootKey::LocalMachine, kShortcutsKey, u"0003"));
}

TEST_F(PanelSettingsTest, SignallingTheUpdateWakesOneWaiter) {
    // An auto-reset event: the one signal satisfies the first zero-timeout wait and the second
    // wait finds it cleared.
    auto event = sys::NamedEvent::create(kUpdateEvent, sys::EventReset::Auto, false);
    ASSERT_TRUE(event);
    signalPanelUpdate();
    EXPECT_TRUE(event->wait(0));
    EXPECT_FALSE(event->wait(0));
}

}  // namespace
}  // namespace zavro::today
