/*
 * Tests how the language module picks its language and text file: from the LangID registry
 * setting, the ZAVRO_LANG and locale variables, and Support.<hex>.mui files. It also covers help
 * page paths, language name parsing, file naming and the buffer form of loadText. The fixture
 * mounts the program's host folder as \Tests and a device folder as \Tests\Lang, so a relative
 * name such as Lang\Support resolves to \Tests\Lang\Support. Each case sets the setting and
 * variables before loadLanguageModule, because they are read there.
 */
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "support/Help.h"
#include "support/LanguageChoice.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"
#include "testing/TestDevice.h"

namespace zavro::support {
namespace {

using zavro::testing::TestDevice;

// A device on which this test program is "\Tests\support_tests"; language files are copied in
// beside it as the cases need them. The program's own texts stand for the deliverables' own
// (Russian) texts. The variables that choose a language are cleared for each test and restored
// afterwards.
class LanguageModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records each variable, including whether it was unset at all, then clears it, so
        // TearDown can put every one back exactly.
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_savedVariables.emplace_back(name, value ? std::optional<std::string>(value)
                                                      : std::nullopt);
            unsetenv(name);
        }
        // /proc/self/exe is this test binary. Mounting its folder as \Tests makes ownFileName
        // \Tests\support_tests.
        const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
        m_programFolder = self.parent_path();
        ASSERT_TRUE(
            fs::MountTable::addMount({u"\\Tests", m_programFolder, false, false, false}).ok());
        // Language files are copied into this device folder, which appears as \Tests\Lang.
        m_langFolder = m_device.hostFolder("lang");
        ASSERT_TRUE(
            fs::MountTable::addMount({u"\\Tests\\Lang", m_langFolder, false, false, false}).ok());
    }
    void TearDown() override {
        // The module is freed first, so no test sees texts loaded by an earlier one.
        freeLanguageModule();
        for (const auto& [name, value] : m_savedVariables) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    void setLanguage(std::optional<std::uint32_t> language) {
        // nullopt deletes LangID, so the case runs with no setting.
        if (language) {
            ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine,
                                             u"Software\\Zavro\\Explorer", u"LangID", *language)
                            .ok());
        } else {
            (void)registry::createKey(registry::RootKey::LocalMachine, u"Software\\Zavro\\Explorer")
                ->key.deleteValue(u"LangID");
        }
    }

    // Sets the variables of a case ("NAME=value" each); the others stay unset.
    static void setVariables(std::initializer_list<const char*> assignments) {
        for (const char* name : kVariables)
            unsetenv(name);
        // Splits at the first '='. "LC_ALL=" sets LC_ALL to an empty string rather than leaving it
        // unset, and one case relies on that.
        for (const std::string assignment : assignments) {
            const std::size_t equals = assignment.find('=');
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
    }

    // compiled names a built .mui file; name is the Support.<hex>.mui name the module looks for.
    void installLanguageFile(const char* compiled, const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(ZAVRO_TEST_LANGUAGE_DIR) / compiled,
                                   m_langFolder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static constexpr const char* kVariables[] = {"ZAVRO_LANG", "LC_ALL", "LC_MESSAGES", "LANG"};
    TestDevice m_device;
    std::filesystem::path m_programFolder;
    std::filesystem::path m_langFolder;
    std::vector<std::pair<const char*, std::optional<std::string>>> m_savedVariables;
};

TEST_F(LanguageModuleTest, PicksTheLanguageFileByTheSetting) {
    installLanguageFile("Russian.mui", "Support.0419.mui");
    installLanguageFile("English.mui", "Support.0409.mui");
    installLanguageFile("German.mui", "Support.0407.mui");
    const LanguageFile support = LanguageFile::named(u"Lang\\Support");
    struct Case {
        const char* name;
        std::optional<std::uint32_t> langId;
        LanguageFile file;
        WStringView text;
        std::uint16_t language;
    };
    // Russian, 0x0419, is the program's own language and uses built-in texts even though
    // Support.0419.mui exists. French, 0x040C, has no file and falls back to Support.0409.mui,
    // reporting 1033, which is 0x0409. With no file at all, or with never(), the own texts and
    // 0x0419 are used.
    const Case cases[] = {
        {"English", 1033, support, u"english file text", 1033},
        {"Russian is the own texts, even with a file", 0x0419, support, u"own text", 0x0419},
        {"absolute name", 1033, LanguageFile::named(u"\\Tests\\Lang\\Support"),
         u"english file text", 1033},
        {"German has its own file", 0x0407, support, u"deutscher Text", 0x0407},
        {"never", 1033, LanguageFile::never(), u"own text", 0x0419},
        {"French falls back to 0409", 0x040C, support, u"english file text", 1033},
        {"no file at all", 0x040C, LanguageFile::named(u"Lang\\Missing"), u"own text", 0x0419},
        {"no English file", 1033, LanguageFile::named(u"Lang\\Missing"), u"own text", 0x0419},
    };
    // The Russian locale has no effect here, because every case stores a LangID, which comes
    // first.
    setVariables({"LANG=ru_RU.UTF-8"});
    for (const Case& c : cases) {
        setLanguage(c.langId);
        loadLanguageModule(u"Explorer", c.file);
        EXPECT_EQ(loadText(1), c.text) << c.name;
        EXPECT_EQ(currentLanguage(), c.language) << c.name;
    }
}

TEST_F(LanguageModuleTest, WithoutASettingTheRunAndThenTheLocaleDecide) {
    installLanguageFile("English.mui", "Support.0409.mui");
    installLanguageFile("German.mui", "Support.0407.mui");
    struct Case {
        const char* name;
        std::optional<std::uint32_t> langId;
        std::initializer_list<const char*> variables;
        WStringView text;
        std::uint16_t language;
    };
    // Precedence as the cases show it: a valid ZAVRO_LANG, then a nonzero LangID, then LC_ALL,
    // LC_MESSAGES and LANG, with empty values skipped, and English when none is set. Any locale
    // other than Russian, including German and C, gives English. ZAVRO_LANG can name German
    // directly, since 1031 is 0x0407.
    const Case cases[] = {
        {"no locale at all", std::nullopt, {}, u"english file text", 1033},
        {"English desktop", std::nullopt, {"LANG=en_US.UTF-8"}, u"english file text", 1033},
        {"Russian desktop", std::nullopt, {"LANG=ru_RU.UTF-8"}, u"own text", 0x0419},
        {"stored 0", 0, {"LANG=ru_RU.UTF-8"}, u"own text", 0x0419},
        {"German desktop gets English", std::nullopt, {"LANG=de_DE.UTF-8"}, u"english file text",
         1033},
        {"LC_ALL before LANG", std::nullopt, {"LC_ALL=ru_RU", "LANG=en_US"}, u"own text", 0x0419},
        {"LC_MESSAGES before LANG", std::nullopt, {"LC_MESSAGES=C", "LANG=ru_RU"},
         u"english file text", 1033},
        {"an empty LC_ALL counts as unset", std::nullopt, {"LC_ALL=", "LANG=ru_RU"}, u"own text",
         0x0419},
        {"the setting before the locale", 1033, {"LANG=ru_RU.UTF-8"}, u"english file text", 1033},
        {"ZAVRO_LANG=ru before the setting", 1033, {"ZAVRO_LANG=ru"}, u"own text", 0x0419},
        {"ZAVRO_LANG=en before the locale", std::nullopt, {"ZAVRO_LANG=en", "LANG=ru_RU"},
         u"english file text", 1033},
        {"ZAVRO_LANG as a number", 0x0419, {"ZAVRO_LANG=1031"}, u"deutscher Text", 0x0407},
        {"ZAVRO_LANG in hex", 0x0419, {"ZAVRO_LANG=0x0407"}, u"deutscher Text", 0x0407},
        {"a ZAVRO_LANG that names nothing is ignored", std::nullopt,
         {"ZAVRO_LANG=klingon", "LANG=ru_RU"}, u"own text", 0x0419},
    };
    for (const Case& c : cases) {
        setLanguage(c.langId);
        setVariables(c.variables);
        loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
        EXPECT_EQ(loadText(1), c.text) << c.name;
        EXPECT_EQ(currentLanguage(), c.language) << c.name;
    }
}

TEST_F(LanguageModuleTest, HelpPagesFollowTheLanguageOfTheTexts) {
    installLanguageFile("English.mui", "Support.0409.mui");
    // Help pages follow the language actually loaded. A German setting with only the English file
    // installed loads English, so it reads the en pages.
    const std::pair<std::uint32_t, WStringView> cases[] = {
        {1033, u"\\Windows\\Help\\en\\ZExplorer.htm"},
        {0x0419, u"\\Windows\\Help\\ru\\ZExplorer.htm"},
        // A language without pages of its own reads the English ones, as it reads English texts.
        {0x0407, u"\\Windows\\Help\\en\\ZExplorer.htm"},
    };
    for (const auto& [language, page] : cases) {
        setLanguage(language);
        loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
        EXPECT_EQ(helpFilePath(u"ZExplorer.htm"), page) << language;
    }
    // An absolute path is returned unchanged.
    EXPECT_EQ(helpFilePath(u"\\My Documents\\a.htm"), u"\\My Documents\\a.htm");
}

TEST(LanguageNames, NameALanguageOrNone) {
    // Accepted forms are en, ru, decimal, and hex with 0x or 0X. Empty, unknown, trailing
    // characters, negative values and anything above 0xFFFF, such as 65536 or 0x1FFFF, all give 0.
    const std::pair<std::string_view, std::uint16_t> cases[] = {
        {"en", 1033}, {"ru", 1049},     {"1033", 1033}, {"0x0419", 0x0419}, {"0X407", 0x0407},
        {"", 0},      {"english", 0},   {"0x", 0},      {"65536", 0},       {"12ab", 0},
        {"-1", 0},    {"0x1FFFF", 0},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(parseLanguageName(name), language) << name;
}

TEST_F(LanguageModuleTest, MissingFileFallsBackTo0409AndLanguage1033) {
    installLanguageFile("English.mui", "Support.0409.mui");
    setLanguage(0x0407);
    loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
    EXPECT_EQ(loadText(1), u"english file text");
    EXPECT_EQ(currentLanguage(), 1033);
}

TEST_F(LanguageModuleTest, ADwordOfTheWrongSizeCountsAsNoSetting) {
    installLanguageFile("English.mui", "Support.0409.mui");
    setVariables({"LANG=ru_RU.UTF-8"});
    // A Dword-typed value only two bytes long is ignored, so the Russian locale decides.
    const std::byte twoBytes[] = {std::byte{0x09}, std::byte{0x04}};
    auto key = registry::createKey(registry::RootKey::LocalMachine, u"Software\\Zavro\\Explorer");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->key.setValue(u"LangID", registry::type::Dword, twoBytes).ok());
    loadLanguageModule(u"Explorer", LanguageFile::named(u"Lang\\Support"));
    EXPECT_EQ(currentLanguage(), 0x0419);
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
    // The language and .mui replace only the file name's last extension. Dots in folder names
    // stay, .exe and .dll are dropped, and a.b.c loses only .c.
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
    // 5 slots hold 4 characters and the terminator. 1 slot holds only the terminator and returns
    // 0. An id without text gives an empty string.
    EXPECT_EQ(loadText(710, buffer), 4u);
    EXPECT_EQ(WStringView(buffer), u"Warn");
    char16_t one[1] = {u'x'};
    EXPECT_EQ(loadText(710, one), 0u);
    EXPECT_EQ(one[0], u'\0');
    EXPECT_EQ(loadText(99999), u"");
}

}  // namespace
}  // namespace zavro::support
