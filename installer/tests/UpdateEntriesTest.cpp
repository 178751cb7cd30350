/*
 * Tests how typed records are read from a parsed update list. The General section gives the
 * version, the self-update address and two lists. An application section is read with every key
 * and its defaults. A package or skin section gets a download address that depends on the device
 * kind, language and base address. An install name that fails the safety rule makes the whole
 * record InvalidName, and a package with no usable cabinet name is FileNotFound.
 */
#include <gtest/gtest.h>

#include "installer/UpdateEntries.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

// The base address to which relative URL prefixes and cabinet names are appended.
constexpr WStringView kBase = u"http://127.0.0.1:8080/ppc/update/";

// Uses EXPECT rather than ASSERT so the helper can still return a value; a refused text is
// recorded as a failure.
UpdateList parsed(std::string_view text) {
    auto list = UpdateList::parse(text);
    EXPECT_TRUE(list.ok());
    return std::move(list).value();
}

TEST(UpdateEntries, GeneralSectionWithDefaults) {
    // A Version that holds only a comment reads as empty. The version then falls back to
    // kOwnVersion, and the applications list stays empty.
    const GeneralEntry empty = readGeneral(parsed("[General]\r\nVersion=;none yet\r\n"));
    EXPECT_EQ(empty.version, kOwnVersion);
    EXPECT_TRUE(empty.applications.empty());

    // The Applications list has a blank and a tab before [Today], and splitting drops them.
    // WebInstaller_ARM is the key that fills selfUpdateAddress.
    const GeneralEntry general = readGeneral(parsed(
        "[General]\r\nVersion=120\r\nWebInstaller_ARM=http://h/WebInstaller.exe\r\n"
        "Applications=[Zavro], \t[Today]\r\nLanguages=English,Russian\r\n"));
    EXPECT_EQ(general.version, 120);
    EXPECT_EQ(general.selfUpdateAddress, u"http://h/WebInstaller.exe");
    EXPECT_EQ(general.applications, (std::vector<WString>{u"[Zavro]", u"[Today]"}));
    EXPECT_EQ(general.languages, (std::vector<WString>{u"English", u"Russian"}));
}

TEST(UpdateEntries, ApplicationReadsEveryKey) {
    const UpdateList list = parsed(
        "[Zavro]\r\nName=Zavro Explorer\r\nVersion=125\r\nInstallName=Zavro Explorer\r\n"
        "VersionRegKey=Software\\Zavro\\Explorer\r\nDetectVersion=Zavro.exe,1.2.2024\r\n"
        "LastOldVersion=110\r\nAllowExplicitStorage=1\r\nIcon=z.png\r\nIconVGA=z96.png\r\n"
        "Description=z.html\r\nHistory=h.html\r\nCABs=[1],[2],[3],[4],[5],[6],[7]\r\n");
    // The section is asked for in lower case and found anyway. The record keeps the name as it was
    // asked for.
    const auto app = readApplication(list, u"[zavro]");
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(app->section, u"[zavro]");
    EXPECT_EQ(app->name, u"Zavro Explorer");
    EXPECT_EQ(app->installName, u"Zavro Explorer");
    EXPECT_EQ(app->version, 125);
    EXPECT_EQ(app->versionRegKey, u"Software\\Zavro\\Explorer");
    EXPECT_EQ(app->detectVersion, u"Zavro.exe,1.2.2024");
    EXPECT_EQ(app->lastOldVersion, 110);
    EXPECT_TRUE(app->allowExplicitStorage);
    EXPECT_EQ(app->icon, u"z.png");
    EXPECT_EQ(app->iconVga, u"z96.png");
    EXPECT_EQ(app->description, u"z.html");
    EXPECT_EQ(app->history, u"h.html");
    // Seven CABs are listed but only kMaxPackages are kept. Since the last one kept is [6], the
    // list is cut from the end at six entries.
    EXPECT_EQ(app->packages.size(), kMaxPackages);
    EXPECT_EQ(app->packages.back(), u"[6]");

    // Missing keys take defaults: version 100, lastOldVersion 0 and no explicit storage.
    const auto defaults = readApplication(parsed("[A]\r\nInstallName=A\r\n"), u"[A]");
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->version, 100);
    EXPECT_EQ(defaults->lastOldVersion, 0);
    EXPECT_FALSE(defaults->allowExplicitStorage);
}

TEST(UpdateEntries, UnsafeInstallNamesRefuseTheRecord) {
    // Each text is refused: a path climbing out of the folder, a record with no InstallName at
    // all, and a name containing a drive colon.
    for (const char* text : {"[A]\r\nInstallName=..\\..\\Windows\\x\r\n", "[A]\r\nName=A\r\n",
                             "[A]\r\nInstallName=a:b\r\n"})
        EXPECT_EQ(readApplication(parsed(text), u"[A]").error(), err::InvalidName) << text;
    // Packages apply the same install-name rule, here failing on a forward-slash climb.
    EXPECT_EQ(readPackage(parsed("[P]\r\nInstallName=../p\r\nCAB=p.cab\r\n"), u"[P]", u"English",
                          DeviceKind{}, kBase)
                  .error(),
              err::InvalidName);
}

TEST(UpdateEntries, PackageAddressFollowsTheDeviceKind) {
    // Every device-specific cabinet key appears at once, so each case shows which key wins. URL is
    // relative, and the English value is put before the cabinet name.
    const std::string all =
        "[P]\r\nName=Core\r\nInstallName=Zavro Core\r\nURL=cabs/\r\nEnglish=en_\r\n"
        "CAB_XScale=x.cab\r\nCAB_Magneto=m.cab\r\nCAB_ARMv4=v4.cab\r\nCAB_ARM=arm.cab\r\n"
        "CAB_VGA=vga.cab\r\nCAB=plain.cab\r\n";
    struct Case {
        const char* name;
        std::string text;
        DeviceKind device;
        const char16_t* address;
    };
    // With an absolute URL and no processor-specific keys, the choice falls to CAB_VGA or CAB, and
    // the base address is not used.
    const std::string noArm = "[P]\r\nInstallName=P\r\nURL=http://h/\r\nCAB_VGA=vga.cab\r\nCAB=plain.cab\r\n";
    for (const Case& c : {
             // With the first field set, the XScale cabinet is taken. Otherwise the number picks
             // Magneto at 5, ARMv4 at 4 and ARM at 3. Without processor keys, the last field
             // chooses CAB_VGA over CAB.
             Case{"xscale", all, {true, 5, false}, u"http://127.0.0.1:8080/ppc/update/cabs/en_x.cab"},
             Case{"magneto", all, {false, 5, true}, u"http://127.0.0.1:8080/ppc/update/cabs/en_m.cab"},
             Case{"armv4", all, {false, 4, true}, u"http://127.0.0.1:8080/ppc/update/cabs/en_v4.cab"},
             Case{"arm", all, {false, 3, true}, u"http://127.0.0.1:8080/ppc/update/cabs/en_arm.cab"},
             Case{"vga", noArm, {true, 5, true}, u"http://h/vga.cab"},
             Case{"plain", noArm, {true, 5, false}, u"http://h/plain.cab"},
         }) {
        SCOPED_TRACE(c.name);
        const auto package = readPackage(parsed(c.text), u"[P]", u"English", c.device, kBase);
        ASSERT_TRUE(package.ok());
        EXPECT_EQ(package->address, c.address);
    }

    // A language without its own part takes the common address.
    const auto german = readPackage(parsed(all), u"[P]", u"German", DeviceKind{false, 3, false}, kBase);
    ASSERT_TRUE(german.ok());
    EXPECT_EQ(german->address, u"http://127.0.0.1:8080/ppc/update/cabs/arm.cab");

    // A CAB value that is only a comment reads as empty. An empty cabinet name is FileNotFound
    // rather than an address pointing at the folder.
    EXPECT_EQ(readPackage(parsed("[P]\r\nInstallName=P\r\nCAB=;none\r\n"), u"[P]", u"English",
                          DeviceKind{}, kBase)
                  .error(),
              err::FileNotFound);
}

TEST(UpdateEntries, SkinsChooseCabAndPreviewByScreen) {
    const UpdateList list = parsed(
        "[S]\r\nName=Blue\r\nInstallName=Blue Skin\r\nURL=skins/\r\nCAB=b.cab\r\nCAB_VGA=b96.cab\r\n"
        "Preview=b.png\r\nPreviewVGA=b96.png\r\n[Q]\r\nInstallName=Q\r\nCAB_ARM=q.cab\r\n");
    // A skin takes CAB and Preview on a low-resolution screen and CAB_VGA and PreviewVGA on a
    // high-resolution one. The other fields of DeviceKind don't change the choice.
    const auto low = readSkin(list, u"[S]", DeviceKind{false, 5, false}, kBase);
    ASSERT_TRUE(low.ok());
    EXPECT_EQ(low->address, u"http://127.0.0.1:8080/ppc/update/skins/b.cab");
    EXPECT_EQ(low->preview, u"b.png");
    const auto high = readSkin(list, u"[S]", DeviceKind{false, 5, true}, kBase);
    ASSERT_TRUE(high.ok());
    EXPECT_EQ(high->address, u"http://127.0.0.1:8080/ppc/update/skins/b96.cab");
    EXPECT_EQ(high->preview, u"b96.png");
    // Skins know only the plain and the VGA packages.
    EXPECT_EQ(readSkin(list, u"[Q]", DeviceKind{}, kBase).error(), err::FileNotFound);
}

}  // namespace
