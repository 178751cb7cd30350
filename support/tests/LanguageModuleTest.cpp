#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"
#include "testing/TestDevice.h"

namespace zavro::support {
namespace {

using zavro::testing::TestDevice;

// A device on which this test program is "\Tests\support_tests"; language files are copied in
// beside it as the cases need them.
class LanguageModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
        m_programFolder = self.parent_path();
        ASSERT_TRUE(
            fs::MountTable::addMount({u"\\Tests", m_programFolder, false, false, false}).ok());
        m_langFolder = m_device.hostFolder("lang");
        ASSERT_TRUE(
            fs::MountTable::addMount({u"\\Tests\\Lang", m_langFolder, false, false, false}).ok());
    }
    void TearDown() override { freeLanguageModule(); }

    void setLanguage(std::uint32_t language) {
        ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine,
                                         u"Software\\Zavro\\Explorer", u"LangID", language)
                        .ok());
    }

    void installLanguageFile(const char* compiled, const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(ZAVRO_TEST_LANGUAGE_DIR) / compiled,
                                   m_langFolder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TestDevice m_device;
    std::filesystem::path m_programFolder;
    std::filesystem::path m_langFolder;
};

TEST_F(LanguageModuleTest, PicksTheLanguageFileByTheSetting) {
    installLanguageFile("Russian.mui", "Support.0419.mui");
    installLanguageFile("English.mui", "Support.0409.mui");
    struct Case {
        const char* name;
        std::optional<std::uint32_t> langId;
        LanguageFile file;
        WStringView text;
        std::uint16_t language;
    };
    const Case cases[] = {
        {"no setting", std::nullopt, LanguageFile::named(u"Lang\\Support"), u"own text", 1033},
        {"1033 loads nothing", 1033, LanguageFile::named(u"Lang\\Support"), u"own text", 1033},
        {"stored 0", 0, LanguageFile::named(u"Lang\\Support"), u"own text", 1033},
        {"Russian", 0x0419, LanguageFile::named(u"Lang\\Support"), u"русский текст", 0x0419},
        {"absolute name", 0x0419, LanguageFile::named(u"\\Tests\\Lang\\Support"), u"русский текст",
         0x0419},
        {"never", 0x0419, LanguageFile::never(), u"own text", 0x0419},
        {"German falls back to 0409", 0x0407, LanguageFile::named(u"Lang\\Support"),
         u"english file text", 1033},
        {"no file at all", 0x0407, LanguageFile::named(u"Lang\\Missing"), u"own text", 1033},
    };
    for (const Case& c : cases) {
        if (c.langId) {
            setLanguage(*c.langId);
        } else {
            (void)registry::createKey(registry::RootKey::LocalMachine, u"Software\\Zavro\\Explorer")
                ->key.deleteValue(u"LangID");
        }
        loadLanguageModule(u"Explorer", c.file);
        EXPECT_EQ(loadText(1), c.text) << c.name;
        EXPECT_EQ(currentLanguage(), c.language) << c.name;
    }
}

TEST_F(LanguageModuleTest, MissingFileFallsBackTo0409AndLanguage1033) {
    installLanguageFile("English.mui", "Support.0409.mui");
    setLanguage(0x0419);
    loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
    EXPECT_EQ(loadText(1), u"english file text");
    EXPECT_EQ(currentLanguage(), 1033);
}

TEST_F(LanguageModuleTest, ADwordOfTheWrongSizeCountsAsNoSetting) {
    installLanguageFile("Russian.mui", "Support.0419.mui");
    const std::byte twoBytes[] = {std::byte{0x19}, std::byte{0x04}};
    auto key = registry::createKey(registry::RootKey::LocalMachine, u"Software\\Zavro\\Explorer");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->key.setValue(u"LangID", registry::type::Dword, twoBytes).ok());
    loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
    EXPECT_EQ(currentLanguage(), 1033);
    EXPECT_EQ(loadText(1), u"own text");
}

TEST_F(LanguageModuleTest, OwnFileNameIsTheProgramsDevicePath) {
    EXPECT_EQ(ownFileName(), u"\\Tests\\support_tests");
}

TEST(LanguageFilePath, SuffixGoesAfterTheFileNamesDot) {
    struct Case {
        WStringView base;
        WStringView expected;
    };
    const Case cases[] = {
        {u"\\Windows\\Lang\\FtpSites", u"\\Windows\\Lang\\FtpSites.0419.mui"},
        {u"\\Windows\\Explorer.exe", u"\\Windows\\Explorer.0419.mui"},
        {u"\\Program Files\\Zavro.App\\Lang\\FtpSites",
         u"\\Program Files\\Zavro.App\\Lang\\FtpSites.0419.mui"},
        {u"\\Program Files\\Zavro.App\\HomePanel.dll",
         u"\\Program Files\\Zavro.App\\HomePanel.0419.mui"},
        {u"\\a.b.c", u"\\a.b.0419.mui"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageFilePath(c.base, 0x0419), c.expected) << text::toUtf8(c.base);
    }
}

TEST(Texts, BufferFormRespectsTheCapacity) {
    char16_t buffer[5];
    EXPECT_EQ(loadText(710, buffer), 4u);
    EXPECT_EQ(WStringView(buffer), u"Warn");
    char16_t one[1] = {u'x'};
    EXPECT_EQ(loadText(710, one), 0u);
    EXPECT_EQ(one[0], u'\0');
    EXPECT_EQ(loadText(99999), u"");
}

}  // namespace
}  // namespace zavro::support
