/*
 * Drives the folder bar window through a test UI driver. Each test makes a popup parent, then
 * child bars of the bar class with control id 10, and checks their text, type, item, drawn pixels
 * and drop-down behaviour. parentProc records the Command notifications from id 10 into the global
 * BarLog. Each bar is subclassed with barSpy, which logs every pop-up menu's entries and check
 * marks as it opens and schedules the next scripted action from onMenu. Drop is sent
 * synchronously, so what the "user" does must be queued beforehand, through onMenu or whenIdle, to
 * run while the menu or tree is open.
 */
#include <deque>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/FolderBar.h"
#include "core/ImageLists.h"
#include "core/ShellTreeView.h"
#include "platform/fs/MountTable.h"
#include "platform/sys/Library.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "support/SpecialFolders.h"

namespace zavro::core {
namespace {

namespace fb = folderBar;
namespace tv = ui::treeview;
using testing::TestDevice;

// What the parent and the bar's pop-up menus saw.
struct BarLog {
    std::vector<std::uint16_t> codes;          // msg::Command codes from the bar
    std::vector<std::vector<WString>> menus;   // the entries of each menu shown
    std::vector<std::vector<bool>> checked;    // their check marks
    std::deque<std::function<void()>> onMenu;  // what the "user" does in each menu
};
// Plain window procedures have no context pointer, so they reach the log through this global;
// SetUp sets it and TearDown clears it, and both procedures log nothing while it is null.
BarLog* g_log = nullptr;
// subclassWindow's return value for the latest bar; barSpy forwards every message here.
ui::WindowProc g_barProc = nullptr;  // the class's own procedure

ui::LResult parentProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    // Only Command messages from control id 10, the id bar() gives every bar, are logged; the
    // notification code sits in the high word.
    if (message == ui::msg::Command && g_log && ui::loWord(wParam) == 10)
        g_log->codes.push_back(ui::hiWord(wParam));
    return ui::defWindowProc(window, message, wParam, lParam);
}

// Watches the bar's menus as they open.
ui::LResult barSpy(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                   ui::LParam lParam) {
    if (message == ui::msg::InitMenuPopup && g_log) {
        // For InitMenuPopup the menu handle arrives in wParam.
        const auto menu = static_cast<ui::MenuHandle>(wParam);
        std::vector<WString> texts;
        std::vector<bool> checks;
        for (int i = 0; i < ui::menuItemCount(menu); ++i) {
            const auto position = static_cast<std::uint32_t>(i);
            // Separators are skipped, so logged positions count entries only. choose() counts
            // places the same way, so place 11 in the first menu is index 10, "Больше Папок".
            if (ui::menuState(menu, position, ui::mf::ByPosition) & ui::mf::Separator)
                continue;
            texts.push_back(ui::menuItemText(menu, position, ui::mf::ByPosition));
            checks.push_back(ui::menuState(menu, position, ui::mf::ByPosition) & ui::mf::Checked);
        }
        g_log->menus.push_back(texts);
        g_log->checked.push_back(checks);
        // One scripted action per opened menu. Running it through whenIdle lets the menu finish
        // opening first, so key presses and taps reach the open menu.
        if (!g_log->onMenu.empty()) {
            ui::whenIdle(g_log->onMenu.front());
            g_log->onMenu.pop_front();
        }
    }
    // Every message, InitMenuPopup included, still goes to the class procedure, so the bar behaves
    // as if it were not subclassed.
    return ui::callWindowProc(g_barProc, window, message, wParam, lParam);
}

class FolderBarTest : public ::testing::Test {
protected:
    // The parent is a visible 480 by 600 popup. Taps at x 470 land on it, to the right of every
    // 240-wide bar.
    void SetUp() override {
        g_log = &m_log;
        ui::registerClass({u"BarParent", &parentProc, 0, 0, {}});
        m_parent = ui::createWindow(
            {u"BarParent", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 600}});
    }
    void TearDown() override { g_log = nullptr; }

    // Every bar gets control id 10 so that parentProc logs it. Tests with several bars pass lower
    // rects so the screenshots of the bars do not overlap. The subclass is installed after
    // creation, so barSpy sees none of the creation messages.
    ui::WindowHandle bar(std::uint32_t style, ui::Rect rect = {0, 0, 240, 24}) {
        const ui::WindowHandle window =
            ui::createWindow({fb::kClassName, u"", ui::style::Child | ui::style::Visible | style, 0,
                              rect, m_parent, 10});
        EXPECT_NE(window, ui::kNoWindow);
        g_barProc = ui::subclassWindow(window, &barSpy);
        return window;
    }
    // The path is copied into an owned string because the view need not be null-terminated. The
    // type travels in wParam, 0 unless given.
    static ui::LResult setText(ui::WindowHandle window, WStringView path, std::uint16_t type = 0) {
        const WString copy(path);
        return ui::sendMessage(window, ui::msg::SetText, type, ui::toLParam(copy.c_str()));
    }
    static WString textOf(ui::WindowHandle window) {
        // Zero-filled, so a bar that copies nothing reads back as the empty string.
        char16_t buffer[260] = {};
        ui::sendMessage(window, ui::msg::GetText, 260, ui::toLParam(buffer));
        return buffer;
    }
    // The bar's pixels as the screen shows them.
    std::vector<ui::Color> pixelsOf(ui::WindowHandle window) {
        // Waiting for idle lets pending paints reach the screen before the capture. Pixels are
        // then read row by row over the window's screen rect.
        m_driver.waitForIdle();
        const ui::Bitmap screen = m_driver.screenshot();
        const ui::Rect r = ui::windowRect(window);
        std::vector<ui::Color> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(screen.pixel(x, y));
        }
        return pixels;
    }
    // Walks down to the entry at that place (1 = the first) and chooses it.
    void choose(int place) {
        // The first Down selects the first entry, so pressing Down place times and then Return
        // chooses the entry at that place, counting from 1.
        for (int i = 0; i < place; ++i)
            m_driver.key(ui::vk::Down);
        m_driver.key(ui::vk::Return);
    }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    BarLog m_log;
    ui::WindowHandle m_parent{};
};

TEST_F(FolderBarTest, ItemModeShowsABackslashAsTheDeviceRoot) {
    // Three bars in rows at y 0, 30 and 60, so their screen areas stay apart.
    const auto byText = bar(fb::style::ItemMode, {0, 0, 240, 24});
    const auto byItem = bar(fb::style::ItemMode, {0, 30, 240, 54});
    const auto other = bar(fb::style::ItemMode, {0, 60, 240, 84});
    // Setting "\" answers 1, then reads back as "\" with length 1 and the FileSystem type.
    EXPECT_EQ(setText(byText, u"\\"), 1);
    EXPECT_EQ(textOf(byText), u"\\");
    EXPECT_EQ(ui::sendMessage(byText, ui::msg::GetTextLength), 1);
    EXPECT_EQ(ui::sendMessage(byText, fb::msg::GetType), pidl::FileSystem);

    // The device root's own item shows its icon and "Моё Устройство": the same picture.
    Pidl* root = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root), 0);
    // owned frees the root item at the end of the test; the bar only receives the raw pointer
    // through SetItem.
    const ItemPtr owned(root);
    ui::sendMessage(byItem, fb::msg::SetItem, 0, ui::toLParam(root));
    EXPECT_EQ(textOf(byItem), u"\\");
    setText(other, u"\\Temp", pidl::FileSystem);
    // Both bars show "\" and draw the same picture, while the "\Temp" bar draws a different one.
    EXPECT_EQ(pixelsOf(byText), pixelsOf(byItem));
    EXPECT_NE(pixelsOf(byText), pixelsOf(other));

    // A type without namespace is kept as it is.
    setText(other, u"\\Temp", fb::kNoNamespace);
    // The type given with SetText reads back unchanged.
    EXPECT_EQ(ui::sendMessage(other, fb::msg::GetType), fb::kNoNamespace);
}

TEST_F(FolderBarTest, ItemModeIconsFollowTheKindOfPath) {
    const auto card = m_device.hostFolder("card");
    // Mounting "\Storage Card" gives that path the card icon among the cases below.
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Storage Card", card, false, true, false}).ok());
    const ui::ImageList strip = stripList(iconStrip::CoreSmall, 16);
    // The icon as the bar draws it: the strip's image over the window colour, left in the bar.
    const auto iconPixels = [&](std::optional<int> index, ui::WindowHandle window) {
        std::vector<ui::Color> pixels;
        if (index) {
            const ui::Bitmap image = ui::Bitmap::create(16, 16);
            {
                ui::DeviceContext dc(image);
                dc.fillSolidRect({0, 0, 16, 16}, ui::sysColor(ui::color::Window));
                strip.draw(dc, *index, {0, 0});
            }
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    pixels.push_back(image.pixel(x, y));
            }
            return pixels;
        }
        m_driver.waitForIdle();
        const ui::Bitmap screen = m_driver.screenshot();
        const ui::Rect r = ui::windowRect(window);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                pixels.push_back(screen.pixel(r.left + 2 + x, r.top + 4 + y));
        }
        return pixels;
    };
    const WString network = support::networkFolderPath();
    struct Case {
        WString path;
        int icon;
    };
    // In this order: a plain folder keeps the icon the bar showed before.
    const Case cases[] = {
        {u"\\", pidl::icon::DeviceRoot},   {u"\\Storage Card", pidl::icon::StorageCard},
        {network, pidl::icon::Network},    {network + u"\\Server", pidl::icon::Computer},
        {u"\\Temp", pidl::icon::Computer},
    };
    // One bar is reused for every case, since the expected icon for "\Temp" depends on the case
    // before it.
    const auto items = bar(fb::style::ItemMode);
    for (const Case& c : cases) {
        // setText passes type 0, so the icon must come from the path alone.
        setText(items, c.path);
        EXPECT_EQ(iconPixels(std::nullopt, items), iconPixels(c.icon, items))
            << testing::utf8(c.path);
    }
}

TEST_F(FolderBarTest, GetItemMakesAFileItemInItemModeOnlyAndKeepsIt) {
    const auto items = bar(fb::style::ItemMode);
    setText(items, u"\\Temp");
    Pidl* first = nullptr;
    Pidl* second = nullptr;
    // GetItem answers 1 and returns the same pointer both times, so the bar keeps a single item;
    // the test frees neither pointer.
    ASSERT_EQ(ui::sendMessage(items, fb::msg::GetItem, 0, ui::toLParam(&first)), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ui::sendMessage(items, fb::msg::GetItem, 0, ui::toLParam(&second)), 1);
    EXPECT_EQ(first, second);
    char16_t path[260] = {};
    // The item's full-path text gives back the path that was set.
    first->folder->GetItemText(first, shell::itemText::FullPath, path, 260);
    EXPECT_EQ(WStringView(path), u"\\Temp");

    // A bar without the ItemMode style answers GetItem with 0 and leaves the out pointer null.
    const auto paths = bar(0, {0, 30, 240, 54});
    Pidl* none = nullptr;
    EXPECT_EQ(ui::sendMessage(paths, fb::msg::GetItem, 0, ui::toLParam(&none)), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(FolderBarTest, PathModeTakesExistingPathsAndFallsBackToDocuments) {
    const auto paths = bar(0);
    // A new path-mode bar starts at "\My Documents".
    EXPECT_EQ(textOf(paths), u"\\My Documents");
    struct Case {
        WStringView set;
        WStringView expected;
    };
    // An existing absolute path is kept, a missing one falls back to "\My Documents", and a path
    // without a leading backslash is taken unchanged.
    const Case cases[] = {
        {u"\\Temp", u"\\Temp"},
        {u"\\No such folder", u"\\My Documents"},
        {u"relative", u"relative"},
    };
    for (const Case& c : cases) {
        setText(paths, c.set);
        EXPECT_EQ(textOf(paths), c.expected) << testing::utf8(c.set);
    }
    setText(paths, u"\\Temp");
    // Reset returns the bar to "\My Documents" from any path.
    ui::sendMessage(paths, fb::msg::Reset);
    EXPECT_EQ(textOf(paths), u"\\My Documents");
}

TEST_F(FolderBarTest, PathModeMenuPagesTwelveSubfoldersByNine) {
    for (int i = 1; i <= 12; ++i) {
        // Names below 10 get a zero, giving f01 to f09 and then f10 to f12, so name order matches
        // number order.
        const std::string name = (i < 10 ? "f0" : "f") + std::to_string(i);
        std::filesystem::create_directories(m_device.store() / "My Documents" / name);
    }
    // The AddRemoveEntry style adds "Добавить/Удалить" as the last entry of each page.
    const auto paths = bar(fb::style::AddRemoveEntry);
    setText(paths, u"\\My Documents\\f03");
    // The first page holds twelve entries, and place 11 is "Больше Папок". The second page starts
    // "Все Папки", f10, f11, so place 3 is f11.
    m_log.onMenu = {[&] { choose(11); },  // "Больше Папок"
                    [&] { choose(3); }};  // f11
    ui::sendMessage(paths, fb::msg::Drop);

    ASSERT_EQ(m_log.menus.size(), 2u);
    const std::vector<WString> firstPage = {
        u"Все Папки", u"f01", u"f02", u"f03", u"f04",          u"f05",
        u"f06",       u"f07", u"f08", u"f09", u"Больше Папок", u"Добавить/Удалить"};
    EXPECT_EQ(m_log.menus[0], firstPage);
    // Index 3 is f03, the bar's current folder, and it is the only checked entry.
    EXPECT_TRUE(m_log.checked[0][3]);
    EXPECT_EQ(std::count(m_log.checked[0].begin(), m_log.checked[0].end(), true), 1);
    EXPECT_EQ(m_log.menus[1], (std::vector<WString>{u"Все Папки", u"f10", u"f11", u"f12",
                                                    u"Больше Папок", u"Добавить/Удалить"}));
    // Choosing f11 sets the full path under the same parent. Only DroppedDown and Changed are
    // logged, so turning the page sent no notification of its own.
    EXPECT_EQ(textOf(paths), u"\\My Documents\\f11");
    EXPECT_EQ(m_log.codes,
              (std::vector<std::uint16_t>{fb::notify::DroppedDown, fb::notify::Changed}));

    // "Все Папки" empties the path and sets the flag; a tap outside changes nothing.
    m_log.codes.clear();
    // The first Drop chooses place 1, "Все Папки". The second Drop is closed by a tap near the
    // parent's bottom-right corner.
    m_log.onMenu = {[&] { choose(1); }, [&] { m_driver.tap({470, 590}); }};
    ui::sendMessage(paths, fb::msg::Drop);
    EXPECT_EQ(textOf(paths), u"");
    EXPECT_EQ(ui::sendMessage(paths, fb::msg::IsAllFolders), 1);
    ui::sendMessage(paths, fb::msg::Drop);
    // Each Drop logs DroppedDown first; the tap outside ends with ClosedUnchanged instead of
    // Changed.
    EXPECT_EQ(m_log.codes,
              (std::vector<std::uint16_t>{fb::notify::DroppedDown, fb::notify::Changed,
                                          fb::notify::DroppedDown, fb::notify::ClosedUnchanged}));
}

TEST_F(FolderBarTest, ItemModeDropTreeTakesTheTappedFolderAndATapOutsideKeepsTheOld) {
    const auto items = bar(fb::style::ItemMode);
    setText(items, u"\\Temp");
    // Runs while the drop-down is open. It finds the ZShellFolderBarDrop window among the
    // top-level windows, takes its first child as the tree, and looks the path up with FindPath.
    // It then taps 2 pixels into the node's rect, halfway down.
    const auto tapNode = [&](WStringView path) {
        ui::WindowHandle tree = ui::kNoWindow;
        for (const ui::WindowHandle w : ui::topLevelWindows()) {
            if (ui::getClassName(w) == u"ZShellFolderBarDrop")
                tree = ui::childWindows(w).at(0);
        }
        ASSERT_NE(tree, ui::kNoWindow);
        const WString copy(path);
        const auto node = static_cast<tv::TreeItem>(
            ui::sendMessage(tree, shellTree::msg::FindPath, 0, ui::toLParam(copy.c_str())));
        ASSERT_NE(node, tv::kNoItem);
        // The drop-down starts at the bar's folder.
        const auto caret = static_cast<tv::TreeItem>(
            ui::sendMessage(tree, tv::msg::GetNextItem, tv::tvgn::Caret, 0));
        EXPECT_NE(caret, tv::kNoItem);
        ui::Rect rect = tv::itemRectQuery(node);
        // The rect comes back in tree client coordinates and is converted to screen coordinates
        // for the tap.
        ui::sendMessage(tree, tv::msg::GetItemRect, 1, ui::toLParam(&rect));
        m_driver.tap(ui::clientToScreen(tree, {rect.left + 2, (rect.top + rect.bottom) / 2}));
    };
    // Queued before Drop so it runs once the drop tree is up.
    ui::whenIdle([&] { tapNode(u"\\My Documents"); });
    ui::sendMessage(items, fb::msg::Drop);
    EXPECT_EQ(textOf(items), u"\\My Documents");
    EXPECT_EQ(m_log.codes,
              (std::vector<std::uint16_t>{fb::notify::DroppedDown, fb::notify::Changed}));

    m_log.codes.clear();
    // This time the drop opens by tapping the bar itself. The queued tap at (470, 10) lands beside
    // the bar, so the drop closes with ClosedUnchanged and the path stays.
    ui::whenIdle([&] { m_driver.tap({470, 10}); });
    m_driver.tap(items);
    EXPECT_EQ(textOf(items), u"\\My Documents");
    EXPECT_EQ(m_log.codes,
              (std::vector<std::uint16_t>{fb::notify::DroppedDown, fb::notify::ClosedUnchanged}));
    // After closing, no drop window is left among the top-level windows.
    for (const ui::WindowHandle w : ui::topLevelWindows())
        EXPECT_NE(ui::getClassName(w), u"ZShellFolderBarDrop");
}

TEST_F(FolderBarTest, TheDropTreeLeavesAModuleThatTheProgramHoldsAsItWas) {
    CoreTestDevice::registerModule(u"My FTP Locations",
                                   u"\\Program Files\\Tests\\core_test_module_ftp.so", 0x30, 1, 1);
    // The program holds the module, as its root record does; the tree loads it once more.
    auto held = sys::Library::load(u"\\Program Files\\Tests\\core_test_module_ftp.so");
    ASSERT_TRUE(held.ok());
    EXPECT_TRUE(held->firstLoad());
    EXPECT_FALSE(
        sys::Library::load(u"\\Program Files\\Tests\\core_test_module_ftp.so")->firstLoad());
    const auto items = bar(fb::style::ItemMode);
    setText(items, u"\\Temp");
    // The drop tree opens, then closes at once by a tap outside the bar.
    ui::whenIdle([&] { m_driver.tap({470, 10}); });
    ui::sendMessage(items, fb::msg::Drop);
    // The destroy count is read through the held handle; 0 means opening and closing the tree
    // never ran the module's destroy path.
    EXPECT_EQ(held->findFunction<int()>("TestModuleDestroyCount")(), 0);
}

}  // namespace
}  // namespace zavro::core
