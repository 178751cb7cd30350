// Round trips with a real peer: the desktop registry editor of Wine, in a throw-away prefix.
#include <cstdlib>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RegFilesFixture.h"
#include "platform/text/Utf.h"
#include "registry/RegExporter.h"
#include "registry/RegImporter.h"
#include "testing/RunProgram.h"

namespace zavro::registryfolders {
namespace {

namespace type = registry::type;
using registry::RootKey;

// Returns the first executable named name in a PATH directory, or an empty path when none is found
// or PATH is unset.
std::filesystem::path findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        // find gives npos on the last entry; clamping to the size takes the whole rest as one
        // directory.
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Skips the entry and its colon; on the last entry the clamp leaves the view empty and
        // ends the loop.
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return {};
}

using Values = std::map<WString, registry::Value>;

// Every value of every key below a key, by full key path and name.
std::map<WString, Values> snapshot(registry::Store& store, RootKey root, const WString& path) {
    std::map<WString, Values> keys;
    // Walks the tree depth first, with an explicit stack of full paths relative to the root.
    std::vector<WString> pending = {path};
    while (!pending.empty()) {
        const WString current = pending.back();
        pending.pop_back();
        registry::Key key = store.root(root).open(current).value();
        // keys[current] makes an entry even for a key without values, so intermediate keys count
        // in the size comparisons of the tests.
        Values& values = keys[current];
        // Enumeration runs by index until the first failure, which is taken as the end of the
        // list.
        for (std::uint32_t i = 0;; ++i) {
            auto value = key.enumValue(i);
            if (!value.ok())
                break;
            values[value->name] = {value->type, value->data};
        }
        for (std::uint32_t i = 0;; ++i) {
            auto name = key.enumKey(i);
            if (!name.ok())
                break;
            pending.push_back(current + u"\\" + *name);
        }
    }
    return keys;
}

// Runs Wine with a private prefix under the fixture's directory, and skips each test where wine is
// not on PATH.
class WineRoundTrip : public RegFilesTest {
protected:
    void SetUp() override {
        RegFilesTest::SetUp();
        m_wine = findProgram("wine");
        if (m_wine.empty())
            GTEST_SKIP() << "wine is not installed";
        // WINEDEBUG "-all" silences debug output, the empty DLL override disables those two
        // libraries, and DISPLAY is cleared.
        m_environment = {{"WINEPREFIX", (m_dir / "prefix").string()},
                         {"WINEDEBUG", "-all"},
                         {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                         {"DISPLAY", ""}};
    }
    void TearDown() override {
        // Stops the prefix's wineserver with -k. m_wine is empty when SetUp skipped, and then
        // m_environment was never filled.
        if (const auto server = findProgram("wineserver"); !server.empty() && !m_wine.empty()) {
            testing::runProgram(server, {"-k"}, m_environment);
        }
    }

    // A failed ASSERT here only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test. The message uses args[0] and args[1], so the
    // helper needs at least two arguments.
    void wine(const std::vector<std::string>& args) {
        const auto result = testing::runProgram(m_wine, args, m_environment);
        ASSERT_EQ(result.exitCode, 0) << args[0] << " " << args[1] << "\n" << result.err;
    }

    std::filesystem::path m_wine;
    std::map<std::string, std::string> m_environment;
};

// Values written with Wine's reg tool and exported by its regedit must import here with the same
// types and bytes.
TEST_F(WineRoundTrip, FilesExportedByWineImportToTheSameValues) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\ZavroTest";
    const std::string cyrillic = "\xd0\x9f\xd0\xb0\xd1\x80\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x82\xd1\x80";
    std::string longHex;
    // 300 hex digits make a 150-byte binary value.
    for (int i = 0; i < 300; ++i)
        longHex += "0123456789abcdef"[i % 16];
    // The value name and data hold quotes and backslashes, so the exported file has to escape
    // them.
    ASSERT_NO_FATAL_FAILURE(wine({"reg", "add", key + "\\Sub", "/v", "quo\"te\\back", "/t",
                                  "REG_SZ", "/d", "val \"x\" \\y", "/f"}));
    ASSERT_NO_FATAL_FAILURE(
        wine({"reg", "add", key, "/v", "bin", "/t", "REG_BINARY", "/d", longHex, "/f"}));
    ASSERT_NO_FATAL_FAILURE(
        wine({"reg", "add", key, "/v", "multi", "/t", "REG_MULTI_SZ", "/d", "a\\0b", "/f"}));
    ASSERT_NO_FATAL_FAILURE(
        wine({"reg", "add", key, "/v", "dw", "/t", "REG_DWORD", "/d", "0x12345678", "/f"}));
    // /ve writes the key's unnamed default value, which is expected under the empty name.
    ASSERT_NO_FATAL_FAILURE(wine({"reg", "add", key, "/ve", "/d", cyrillic, "/f"}));
    ASSERT_NO_FATAL_FAILURE(wine(
        {"reg", "add", key + "\\" + cyrillic, "/v", cyrillic, "/t", "REG_DWORD", "/d", "1", "/f"}));
    const auto file = m_dir / "from-wine.reg";
    ASSERT_NO_FATAL_FAILURE(wine({"regedit", "/E", file.string(), key}));

    const RegFileStatus status = RegImporter(*m_store).importFile(file);
    ASSERT_TRUE(status.ok()) << status.messageId;
    std::vector<std::byte> binary;
    // Turns each pair of hex digits into one byte: "01" gives 0x01 and "23" gives 0x23.
    for (std::size_t i = 0; i < longHex.size(); i += 2) {
        binary.push_back(std::byte(std::stoi(longHex.substr(i, 2), nullptr, 16)));
    }
    const WString name = text::fromUtf8(cyrillic);
    // Paths are relative to HKEY_CURRENT_USER, and 0x12345678 is expected as the little-endian
    // bytes 78 56 34 12.
    const std::map<WString, Values> expected = {
        {u"Software\\ZavroTest",
         {{u"", {type::Sz, utf16z(name)}},
          {u"bin", {type::Binary, binary}},
          {u"multi", {type::MultiSz, utf16z(std::u16string_view(u"a\0b\0", 4))}},
          {u"dw", {type::Dword, bytes("\x78\x56\x34\x12")}}}},
        {u"Software\\ZavroTest\\Sub", {{u"quo\"te\\back", {type::Sz, utf16z(u"val \"x\" \\y")}}}},
        {u"Software\\ZavroTest\\" + name,
         {{name, {type::Dword, bytes(std::string_view("\1\0\0\0", 4))}}}},
    };
    const auto imported = snapshot(*m_store, RootKey::CurrentUser, u"Software\\ZavroTest");
    // Equal counts rule out extra keys, and the per-key count rules out extra values.
    ASSERT_EQ(imported.size(), expected.size());
    for (const auto& [path, values] : expected) {
        ASSERT_TRUE(imported.contains(path)) << narrow(path);
        const Values& got = imported.at(path);
        ASSERT_EQ(got.size(), values.size()) << narrow(path);
        for (const auto& [valueName, value] : values) {
            ASSERT_TRUE(got.contains(valueName)) << narrow(valueName);
            EXPECT_EQ(got.at(valueName).type, value.type) << narrow(valueName);
            EXPECT_EQ(got.at(valueName).data, value.data) << narrow(valueName);
        }
    }
}

// The other direction: values set here are exported, imported by Wine's regedit, exported again by
// it and imported into a fresh store, which must then match the original snapshot.
TEST_F(WineRoundTrip, FilesExportedHereReadBackTheSameThroughWine) {
    registry::Key top = key(u"Software\\ZavroOut", RootKey::CurrentUser);
    std::vector<std::byte> binary(333);
    // i * 7 wraps modulo 256 in the byte, so the 333 bytes span many different values.
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = std::byte(i * 7);
    ASSERT_TRUE(
        top.setValue(u"", type::Sz, utf16z(u"\u0417\u043d\u0430\u0447\u0435\u043d\u0438\u0435"))
            .ok());
    ASSERT_TRUE(top.setValue(u"a \"quoted\\\" name", type::Sz, utf16z(u"C:\\dir\\\"file\"")).ok());
    ASSERT_TRUE(top.setValue(u"binary", type::Binary, binary).ok());
    ASSERT_TRUE(top.setValue(u"dword", type::Dword, bytes("\xff\xfe\xfd\xfc")).ok());
    ASSERT_TRUE(top.setValue(u"multi", type::MultiSz,
                             utf16z(std::u16string_view(u"one\0\u0434\u0432\u0430\0", 8)))
                    .ok());
    // An empty binary value must survive the round trip with no bytes.
    ASSERT_TRUE(top.setValue(u"empty", type::Binary, {}).ok());
    ASSERT_TRUE(key(u"Software\\ZavroOut\\\u041f\u043e\u0434\\Deep", RootKey::CurrentUser)
                    .setValue(u"x", type::Dword, bytes(std::string_view("\0\0\0\0", 4)))
                    .ok());
    // The snapshot also holds the intermediate key between the top and "Deep", which has no
    // values.
    const auto before = snapshot(*m_store, RootKey::CurrentUser, u"Software\\ZavroOut");

    const auto ours = m_dir / "ours.reg";
    ASSERT_TRUE(
        RegExporter(*m_store)
            .exportKeys(std::vector<ExportKey>{{RootKey::CurrentUser, u"Software\\ZavroOut"}}, ours)
            .ok());
    ASSERT_NO_FATAL_FAILURE(wine({"regedit", "/S", ours.string()}));
    const auto back = m_dir / "back.reg";
    ASSERT_NO_FATAL_FAILURE(
        wine({"regedit", "/E", back.string(), "HKEY_CURRENT_USER\\Software\\ZavroOut"}));

    // A separate store makes the compared values come only from the file Wine wrote.
    auto fresh = registry::Store::open(m_dir / "fresh.db").value();
    ASSERT_TRUE(RegImporter(*fresh).importFile(back).ok());
    const auto after = snapshot(*fresh, RootKey::CurrentUser, u"Software\\ZavroOut");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [path, values] : before) {
        ASSERT_TRUE(after.contains(path)) << narrow(path);
        for (const auto& [valueName, value] : values) {
            ASSERT_TRUE(after.at(path).contains(valueName)) << narrow(valueName);
            EXPECT_EQ(after.at(path).at(valueName).type, value.type) << narrow(valueName);
            EXPECT_EQ(after.at(path).at(valueName).data, value.data) << narrow(valueName);
        }
        EXPECT_EQ(after.at(path).size(), values.size()) << narrow(path);
    }
}

}  // namespace
}  // namespace zavro::registryfolders
