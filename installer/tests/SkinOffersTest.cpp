// The skins offered for an application: a package for this screen, not installed yet.

#include <gtest/gtest.h>

#include "installer/SkinOffers.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::installer {
namespace {

// The list names five skins. Blue has both packages and Red only the plain one. Old is marked
// installed through the registry below. Bad has an install name that climbs out of its folder, and
// Missing has no section at all.
TEST(SkinOffers, OnlySkinsForThisScreenThatAreNotInstalled) {
    zavro::testing::TestDevice device;
    const auto list = UpdateList::parse(
        "[Today]\r\nCABs=[Blue],[Red],[Old],[Bad],[Missing]\r\n"
        "[Blue]\r\nName=Blue\r\nInstallName=Skin Blue\r\nCAB=blue.cab\r\nCAB_VGA=blue_vga.cab\r\n"
        "Preview=blue.png\r\nPreviewVGA=blue_vga.png\r\n"
        "[Red]\r\nName=Red\r\nInstallName=Skin Red\r\nCAB=red.cab\r\n"
        "[Old]\r\nName=Old\r\nInstallName=Skin Old\r\nCAB=old.cab\r\nCAB_VGA=old.cab\r\n"
        "[Bad]\r\nName=Bad\r\nInstallName=..\\Bad\r\nCAB=bad.cab\r\nCAB_VGA=bad.cab\r\n");
    ASSERT_TRUE(list.ok());
    // A DWORD "Instl" of 1 under the skin's install name marks Skin Old as installed, so it is
    // left out of both offers.
    ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine, u"SOFTWARE\\Apps\\Skin Old",
                                     u"Instl", 1)
                    .ok());
    const WStringView base = u"http://127.0.0.1/ppc/update/";

    // On a high-resolution screen only Blue qualifies, because Red has no CAB_VGA. The address is
    // the base joined with the VGA cabinet name, and the preview comes from PreviewVGA.
    const auto high = offeredSkins(*list, u"[Today]", {.highResolution = true}, base);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].name, u"Blue");
    EXPECT_EQ(high[0].address, u"http://127.0.0.1/ppc/update/blue_vga.cab");
    EXPECT_EQ(high[0].preview, u"blue_vga.png");

    // Low resolution adds Red, which has a plain CAB. The order follows the CABs list, with Blue
    // first.
    const auto low = offeredSkins(*list, u"[Today]", {.highResolution = false}, base);
    ASSERT_EQ(low.size(), 2u) << "the installed skin and the unsafe name stay out";
    EXPECT_EQ(low[0].preview, u"blue.png");
    EXPECT_EQ(low[1].name, u"Red");
    // An application section absent from the list gives an empty offer, not an error.
    EXPECT_TRUE(offeredSkins(*list, u"[Nothing]", {}, base).empty());
}

}  // namespace
}  // namespace zavro::installer
