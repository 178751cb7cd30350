/*
 * Asks the device root folder for its image-list object through CreateItemObject, then checks the
 * 16-icon overlay strip and the small and large system lists. It then checks that the network
 * folder refuses the same request with -1.
 */
#include <gtest/gtest.h>

#include "core/CoreExports.h"
#include "core/ImageLists.h"
#include "core/ShellFolder.h"
#include "platform/shell/FileInfo.h"
#include "platform/ui/TestDriver.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

TEST(ImageLists, StripsOfSixteenIconsInBothSizes) {
    ui::TestDriver driver;
    testing::TestDevice device;
    Pidl* root = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(ui::kNoWindow, 0, &root), 0);
    ItemPtr rootItem(root);
    void* object = nullptr;
    Pidl* items[] = {root};
    // A single root item and object id 1 give the image-list object, which is released after the
    // checks.
    ASSERT_EQ(root->folder->CreateItemObject(ui::kNoWindow, 1, items, shell::object::id(1), nullptr,
                                             &object),
              0);
    auto* lists = static_cast<ZShellImageLists*>(object);

    const ui::ImageList strip = ui::ImageList::fromHandle(lists->GetOverlayImages());
    EXPECT_EQ(strip.count(), 16);
    EXPECT_EQ(strip.imageSize(), (ui::Size{16, 16}));
    // GetSystemImages(1) gives the small list and GetSystemImages(0) the 32 by 32 one; both hold
    // sysicon::Count images.
    const ui::ImageList small = ui::ImageList::fromHandle(lists->GetSystemImages(1));
    const ui::ImageList large = ui::ImageList::fromHandle(lists->GetSystemImages(0));
    EXPECT_EQ(small.count(), shellinfo::sysicon::Count);
    EXPECT_EQ(large.imageSize(), (ui::Size{32, 32}));
    EXPECT_EQ(large.count(), shellinfo::sysicon::Count);
    // The recycle-bin icon is drawn: not every pixel is transparent.
    const ui::Bitmap bin = strip.image(pidl::icon::RecycleBin);
    bool drawn = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            drawn = drawn || bin.alpha(x, y) != 0;
    }
    EXPECT_TRUE(drawn);
    lists->Release();

    // The network folder has no image lists of its own.
    Pidl* network = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(ui::kNoWindow, 18, &network), 0);
    ItemPtr networkItem(network);
    Pidl* networkItems[] = {network};
    EXPECT_EQ(network->folder->CreateItemObject(ui::kNoWindow, 1, networkItems,
                                                shell::object::id(1), nullptr, &object),
              -1);
}

}  // namespace
}  // namespace zavro::core
