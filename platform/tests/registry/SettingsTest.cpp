/*
 * Tests the Settings helpers, which read and write a DWORD or a string either through a Key or by
 * root key and path, and where the current store lives. readDword accepts only exactly four bytes;
 * readString stops at the first zero and refuses non-text types. The last test moves the device
 * folder and sets or clears the current store to show which file the path-based calls use.
 */
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "platform/device/DeviceFolders.h"
#include "platform/registry/Settings.h"

namespace zavro::registry {
namespace {

TEST_F(RegistryTest, ADwordCountsOnlyWhenExactlyFourBytesAreStored) {
    Key key = makeKey(u"Software\\Zavro\\Explorer");
    struct Case {
        const char* what;
        ValueType type;
        std::string_view data;
        std::optional<std::uint32_t> expected;
    };
    // The first case shows that the bytes are read little-endian; the second, that the stored type
    // does not matter when the length is four.
    const Case cases[] = {
        {"dword", type::Dword, std::string_view("\x78\x56\x34\x12", 4), 0x12345678u},
        {"binary of four bytes", type::Binary, std::string_view("\x01\0\0\0", 4), 1u},
        {"three bytes", type::Dword, std::string_view("\x01\0\0", 3), std::nullopt},
        {"five bytes", type::Dword, std::string_view("\x01\0\0\0\0", 5), std::nullopt},
        {"qword", type::Qword, std::string_view("\x01\0\0\0\0\0\0\0", 8), std::nullopt},
        {"empty", type::Dword, "", std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(key.setValue(u"Setting", c.type, bytes(c.data)).ok());
        // Read back under a lower-case name, and each case overwrites the same value.
        EXPECT_EQ(readDword(key, u"setting"), c.expected) << c.what;
    }
    EXPECT_EQ(readDword(key, u"missing"), std::nullopt);
}

TEST_F(RegistryTest, StringsAndDwordsWrittenReadBack) {
    Key key = makeKey(u"Settings");
    ASSERT_TRUE(writeDword(key, u"Count", 0xDEADBEEF).ok());
    ASSERT_TRUE(writeString(key, u"Path", u"\\My Documents\\\u0424\u0430\u0439\u043b").ok());
    EXPECT_EQ(key.queryValue(u"Count")->type, type::Dword);
    EXPECT_EQ(readDword(key, u"Count"), 0xDEADBEEFu);
    auto stored = key.queryValue(u"Path");
    EXPECT_EQ(stored->type, type::Sz);
    // "\\My Documents\\" has 14 characters plus 4 Cyrillic letters, 18 in all; with the zero that
    // makes 19 two-byte units.
    EXPECT_EQ(stored->data.size(), 2u * 19);  // with the terminating zero
    EXPECT_EQ(readString(key, u"PATH"), WString(u"\\My Documents\\\u0424\u0430\u0439\u043b"));
    // Text ends at its first zero; other types are not text.
    ASSERT_TRUE(key.setValue(u"Two", type::ExpandSz, bytes(std::string("a\0\0\0b\0", 6))).ok());
    EXPECT_EQ(readString(key, u"Two"), WString(u"a"));
    EXPECT_EQ(readString(key, u"Count"), std::nullopt);
}

TEST(RegistryCurrentStore, LivesInTheDeviceFolderAndFollowsIt) {
    testing::TempDir dir;
    // The first write through the path-based calls creates registry.db inside the device folder.
    device::setDeviceFolder(dir / "first" / "device");
    ASSERT_TRUE(writeDword(RootKey::LocalMachine, u"Software\\Zavro\\Shell", u"Flag", 7).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "first" / "device" / "registry.db"));
    EXPECT_EQ(readDword(RootKey::LocalMachine, u"SOFTWARE\\zavro\\shell", u"flag"), 7u);

    // After a new device folder is set, the same path finds nothing, because a different file is
    // now in use.
    device::setDeviceFolder(dir / "second");
    EXPECT_EQ(readDword(RootKey::LocalMachine, u"Software\\Zavro\\Shell", u"Flag"), std::nullopt);

    auto chosen = Store::open(dir / "chosen.db");
    ASSERT_TRUE(chosen.ok());
    // setCurrent makes the path-based calls use this chosen store instead of the one in the device
    // folder.
    Store::setCurrent(*chosen);
    ASSERT_TRUE(writeString(RootKey::CurrentUser, u"X", u"Name", u"chosen").ok());
    EXPECT_EQ(readString((*chosen)->root(RootKey::CurrentUser).open(u"x").value(), u"name"),
              WString(u"chosen"));
    // Clearing the current store means the path-based calls no longer see the chosen store.
    Store::setCurrent(nullptr);
    EXPECT_EQ(readString(RootKey::CurrentUser, u"X", u"Name"), std::nullopt);
}

}  // namespace
}  // namespace zavro::registry
