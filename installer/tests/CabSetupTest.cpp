// The package setup-file reader and the folder macros.

#include <gtest/gtest.h>

#include "installer/CabInstall.h"
#include "installer/CabSetup.h"

namespace zavro::installer {
namespace {

// A setup document in the cabinet format. Its Install section names the application and its
// folder. Its FileOperation tree holds, under each folder, a MakeDir, files to Extract and
// Shortcuts. Its Registry section holds keys with typed values, and one key has none. The integer
// value and the Cyrillic value check how typed and non-ASCII text come through.
constexpr std::string_view kSetup = R"(<?xml version="1.0" encoding="utf-8"?>
<wap-provisioningdoc>
  <characteristic type="Install">
    <parm name="InstallPhase" value="install" />
    <parm name="AppName" value="Zavro Test" />
    <parm name="InstallDir" value="%CE1%\Zavro Test" translation="install" />
  </characteristic>
  <characteristic type="FileOperation">
    <characteristic type="%InstallDir%" translation="install">
      <characteristic type="MakeDir" />
      <characteristic type="readme.txt" translation="install">
        <characteristic type="Extract">
          <parm name="Source" value="README~1.001" />
          <parm name="WarnIfSkip" />
        </characteristic>
      </characteristic>
    </characteristic>
    <characteristic type="%CE11%" translation="install">
      <characteristic type="Test.lnk" translation="install">
        <characteristic type="Shortcut">
          <parm name="Source" value="%InstallDir%\test.exe" />
        </characteristic>
      </characteristic>
    </characteristic>
  </characteristic>
  <characteristic type="Registry">
    <characteristic type="HKLM\Software\Zavro\Test">
      <parm name="Version" value="125" datatype="integer" />
      <parm name="Language" value="Русский" />
    </characteristic>
    <characteristic type="HKCU\Software\Zavro\Empty" />
  </characteristic>
</wap-provisioningdoc>
)";

TEST(CabSetup, ReadsTheInstallFilesAndRegistry) {
    const auto setup = parseCabSetup(kSetup);
    ASSERT_TRUE(setup.ok()) << setup.error();
    EXPECT_EQ(setup->appName, u"Zavro Test");
    EXPECT_EQ(setup->installDir, u"%CE1%\\Zavro Test");
    // Only the folder with a MakeDir child is listed; %CE11% holds just a shortcut, so it is no
    // folder to create.
    EXPECT_EQ(setup->folders, (std::vector<WString>{u"%InstallDir%"}));
    ASSERT_EQ(setup->files.size(), 1u) << "a shortcut is no file of the cabinet";
    ASSERT_EQ(setup->shortcuts.size(), 1u);
    EXPECT_EQ(setup->shortcuts[0].folder, u"%CE11%");
    EXPECT_EQ(setup->shortcuts[0].name, u"Test.lnk");
    EXPECT_EQ(setup->shortcuts[0].target, u"%InstallDir%\\test.exe");
    EXPECT_EQ(setup->files[0].folder, u"%InstallDir%");
    EXPECT_EQ(setup->files[0].name, u"readme.txt");
    EXPECT_EQ(setup->files[0].source, u"README~1.001");
    ASSERT_EQ(setup->keys.size(), 2u);
    EXPECT_EQ(setup->keys[0].path, u"HKLM\\Software\\Zavro\\Test");
    ASSERT_EQ(setup->keys[0].values.size(), 2u);
    // The Version value carries datatype integer. The Language value has no datatype and is
    // expected to read back as string.
    EXPECT_EQ(setup->keys[0].values[0].dataType, u"integer");
    EXPECT_EQ(setup->keys[0].values[1].value, u"Русский");
    EXPECT_EQ(setup->keys[0].values[1].dataType, u"string");
    // The empty HKCU key is kept as a key with no values rather than dropped.
    EXPECT_TRUE(setup->keys[1].values.empty());
}

TEST(CabSetup, RefusesWhatIsNoSetupFile) {
    // Twenty nested characteristics, a tree deep enough that the reader is expected to refuse it.
    std::string nested = "<wap-provisioningdoc>";
    for (int i = 0; i < 20; ++i)
        nested += "<characteristic type=\"x\">";
    for (int i = 0; i < 20; ++i)
        nested += "</characteristic>";
    nested += "</wap-provisioningdoc>";
    const std::string cases[] = {
        "",
        "<wap-provisioningdoc><characteristic type=\"Install\">",  // cut short
        "<other><characteristic type=\"Install\"/></other>",        // wrong root
        // a file without its source in the cabinet
        "<wap-provisioningdoc><characteristic type=\"FileOperation\"><characteristic type=\"%CE1%\">"
        "<characteristic type=\"a.txt\"><characteristic type=\"Extract\"/></characteristic>"
        "</characteristic></characteristic></wap-provisioningdoc>",
        // entities that would multiply text
        "<!DOCTYPE d [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<wap-provisioningdoc><characteristic type=\"&b;\"/></wap-provisioningdoc>",
        nested,
    };
    // Each case fails with the same InvalidData error, so a caller cannot tell a truncated file, a
    // wrong root, a missing Source, an entity expansion and a too-deep tree apart.
    for (const std::string& xml : cases)
        EXPECT_EQ(parseCabSetup(xml).error(), err::InvalidData) << xml;
}

TEST(CabSetup, FoldersStartAtAMacroAndStayInsideTheDevice) {
    const struct {
        WStringView folder;
        WStringView expected;  // empty: refused
    } cases[] = {
        {u"%CE1%\\Zavro Test", u"\\Program Files\\Zavro Test"},
        {u"%ce5%", u"\\My Documents"},
        {u"%CE11%", u"\\Windows\\Start Menu\\Programs"},
        {u"%InstallDir%\\Data\\Maps", u"\\Storage Card\\App\\Data\\Maps"},
        {u"%CE1%\\..\\..\\etc", {}},
        {u"%CE1%\\a..b", {}},
        {u"%CE1%\\c:", {}},
        {u"%CE1%\\a/b", {}},
        {u"\\Temp", {}},
        {u"/etc", {}},
        {u"Program Files", {}},
        {u"%CE99%", {}},
        {u"", {}},
    };
    // Macro names match without regard to case, as %ce5% shows. %InstallDir% is replaced by the
    // second argument, so %InstallDir%\Data\Maps gives \Storage Card\App\Data\Maps. Parent steps,
    // a '..' inside a name, a drive colon, a forward slash, a path not opening with a macro, an
    // unknown macro and the empty string all give InvalidName.
    for (const auto& [folder, expected] : cases) {
        const auto expanded = expandSetupFolder(folder, u"\\Storage Card\\App");
        if (expected.empty())
            EXPECT_EQ(expanded.error(), err::InvalidName);
        else
            EXPECT_EQ(expanded.valueOr({}), expected);
    }
    // With no install folder given, %InstallDir% itself cannot be expanded.
    EXPECT_FALSE(expandSetupFolder(u"%InstallDir%", {}).ok()) << "the install folder's own value";
}

}  // namespace
}  // namespace zavro::installer
