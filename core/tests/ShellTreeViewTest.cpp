/*
 * Drives ZShellTreeView objects inside a popup host window and checks the folder nodes they build
 * from the test device's store and from mounted cards. SetUp creates the tree control with id 11
 * and inserts the device root, already expanded; the helpers then walk and query nodes through the
 * control's messages. The host procedure records the tree's own notifications by code range and
 * offers every other notification to each registered tree object in turn. Tests change folders on
 * disk, send Refresh, and compare node texts, child counts, states and paths.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/ImageLists.h"
#include "core/ObjectPtr.h"
#include "core/ShellTreeView.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Case.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::core {
namespace {

namespace tv = ui::treeview;
using testing::TestDevice;

// The host: forwards the control's notifications to the tree object and keeps the tree's own.
struct HostLog {
    // Every tree object the procedure offers notifications to; a test that creates a second tree
    // adds it here and removes it afterwards.
    std::vector<ZShellTreeView*> trees;
    std::vector<std::uint32_t> codes;  // -502 to -505
    std::vector<Pidl*> selected;       // the item of each -502
    // The reply to a rename request: nonzero accepts, 0 refuses.
    ui::LResult renameReply = 1;
    std::vector<WString> renamedTo;
};
// Set before the windows exist and cleared after Destroy.
HostLog* g_host = nullptr;

ui::LResult hostProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    if (message == ui::msg::Notify && g_host) {
        auto* header = ui::fromLParam<ui::NotifyHeader>(lParam);
        const auto code = header->code;
        // Codes from LostFocus to SelChanged are the tree's own; they are recorded and answered
        // here and never passed to OnNotify.
        if (code >= shellTree::notify::LostFocus && code <= shellTree::notify::SelChanged) {
            g_host->codes.push_back(code);
            // SelChanged carries the new node's Pidl in itemNew.lParam.
            if (code == shellTree::notify::SelChanged) {
                const auto& notice = *reinterpret_cast<tv::TreeNotify*>(header);
                g_host->selected.push_back(reinterpret_cast<Pidl*>(notice.itemNew.lParam));
            }
            if (code == shellTree::notify::RenameItem) {
                g_host->renamedTo.emplace_back(
                    reinterpret_cast<tv::DispInfoNotify*>(header)->item.text);
                return g_host->renameReply;
            }
            return 0;
        }
        ui::LResult result = 0;
        // wParam is the sending control's id (11 or 12 here); the loop stops at the first tree
        // that claims the notification.
        for (ZShellTreeView* tree : g_host->trees) {
            if (tree->OnNotify(static_cast<int>(wParam), header, &result))
                return result;
        }
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

class ShellTreeViewTest : public ::testing::Test {
protected:
    // A child tree with buttons, lines and a selection shown without focus; EditLabels is what
    // lets the rename test start an edit.
    static constexpr std::uint32_t kStyle =
        ui::style::Child | ui::style::Visible | tv::style::HasButtons | tv::style::HasLines |
        tv::style::LinesAtRoot | tv::style::EditLabels | tv::style::ShowSelAlways;

    void SetUp() override {
        g_host = &m_host;
        ui::registerClass({u"TreeHost", &hostProc, 0, 0, {}});
        m_parent = ui::createWindow(
            {u"TreeHost", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 600}});
        ASSERT_EQ(ZShellGetTreeView(&m_tree), 0);
        ASSERT_NE(m_tree, nullptr);
        m_host.trees.push_back(m_tree);
        m_window = m_tree->Create(kStyle, nullptr, m_parent, 11);
        ASSERT_NE(m_window, ui::kNoWindow);
        Pidl* root = nullptr;
        // The device root Pidl is passed to InsertRoot, which expands it at once because of
        // ExpandRoot.
        ASSERT_EQ(ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root), 0);
        m_root = m_tree->InsertRoot(root, shellTree::ExpandRoot);
        ASSERT_NE(m_root, tv::kNoItem);
    }
    void TearDown() override {
        if (m_tree)
            m_tree->Destroy();
        g_host = nullptr;
    }

    ui::LResult send(std::uint32_t message, ui::WParam wParam, ui::LParam lParam = 0) const {
        return ui::sendMessage(m_window, message, wParam, lParam);
    }
    // Answers kNoItem when no node has that relation to item.
    tv::TreeItem next(std::uint32_t relation, tv::TreeItem item) const {
        return static_cast<tv::TreeItem>(
            send(tv::msg::GetNextItem, relation, static_cast<ui::LParam>(item)));
    }
    // Reads the text, child count, lParam and every state bit. The text points into one static
    // buffer, so each call overwrites the text returned by the previous call; copy it before
    // querying again.
    tv::Item query(tv::TreeItem node) const {
        static char16_t buffer[260];
        tv::Item item;
        item.mask = tv::tvif::Text | tv::tvif::Children | tv::tvif::Param | tv::tvif::State;
        item.item = node;
        item.text = buffer;
        item.textMax = 260;
        item.stateMask = 0xFFFF;
        send(tv::msg::GetItem, 0, ui::toLParam(&item));
        return item;
    }
    std::vector<WString> children(tv::TreeItem node) const {
        std::vector<WString> texts;
        for (auto c = next(tv::tvgn::Child, node); c != tv::kNoItem; c = next(tv::tvgn::Next, c))
            texts.emplace_back(query(c).text);
        return texts;
    }
    // Compares texts exactly, case included, and answers kNoItem when no child matches.
    tv::TreeItem child(tv::TreeItem node, WStringView text) const {
        for (auto c = next(tv::tvgn::Child, node); c != tv::kNoItem; c = next(tv::tvgn::Next, c)) {
            if (WStringView(query(c).text) == text)
                return c;
        }
        return tv::kNoItem;
    }
    // True only when the control reports an expansion; a node that turns out to have no folder
    // children answers 0.
    bool expand(tv::TreeItem node) const {
        return send(tv::msg::Expand, tv::tve::Expand, static_cast<ui::LParam>(node)) != 0;
    }
    void collapse(tv::TreeItem node) const {
        send(tv::msg::Expand, tv::tve::Collapse, static_cast<ui::LParam>(node));
    }
    // Sends FindPath or SelectPath with wParam as the namespace filter, passing a null-terminated
    // copy of the text.
    tv::TreeItem path(std::uint32_t message, std::uint32_t filter, WStringView text) const {
        const WString copy(text);
        return static_cast<tv::TreeItem>(send(message, filter, ui::toLParam(copy.c_str())));
    }
    // GetPath writes the node's full device path into the buffer and must answer 1.
    WString pathOf(tv::TreeItem node) const {
        char16_t buffer[260] = {};
        EXPECT_EQ(
            send(shellTree::msg::GetPath, static_cast<ui::WParam>(node), ui::toLParam(buffer)), 1);
        return buffer;
    }
    static void makeFolder(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
    }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    HostLog m_host;
    ui::WindowHandle m_parent{};
    ZShellTreeView* m_tree = nullptr;
    ui::WindowHandle m_window{};
    tv::TreeItem m_root{};
};

// Children are sorted without regard to case, so Alpha comes before beta even though a lowercase b
// would sort after an uppercase letter.
TEST_F(ShellTreeViewTest, RootExpandsToSortedFoldersWithButtonsOnlyWhereSubfoldersAre) {
    EXPECT_TRUE(query(m_root).state & tv::tvis::Expanded);
    makeFolder(m_device.store() / "beta" / "inner");
    makeFolder(m_device.store() / "Alpha");
    TestDevice::writeHostFile(m_device.store() / "Alpha" / "file.txt", "x");
    send(shellTree::msg::Refresh, 0, static_cast<ui::LParam>(m_root));

    const auto names = children(m_root);
    const auto alpha = std::find(names.begin(), names.end(), u"Alpha");
    const auto beta = std::find(names.begin(), names.end(), u"beta");
    ASSERT_NE(alpha, names.end());
    ASSERT_NE(beta, names.end());
    EXPECT_LT(alpha, beta);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const WString& a, const WString& b) {
        return text::compareNoCase(a, b) < 0;
    }));

    // A folder with only a file inside has no button; files never become nodes.
    EXPECT_FALSE(expand(child(m_root, u"Alpha")));
    EXPECT_TRUE(children(child(m_root, u"Alpha")).empty());
    EXPECT_TRUE(expand(child(m_root, u"beta")));
    EXPECT_EQ(children(child(m_root, u"beta")), std::vector<WString>{u"inner"});
    // The node's Pidl stores the node handle in treeNode, which maps an item back to its node.
    const Pidl* inner =
        reinterpret_cast<Pidl*>(query(child(child(m_root, u"beta"), u"inner")).lParam);
    EXPECT_EQ(inner->treeNode,
              static_cast<std::uintptr_t>(child(child(m_root, u"beta"), u"inner")));
}

// A plain tree marks a new child such as Leaf with kChildrenCallback until it is looked at. With
// kStyleNoChildTest added, the same folder reports 1 child without its contents being checked.
TEST_F(ShellTreeViewTest, StyleBit8000GivesEveryNewChildAButtonWithoutTesting) {
    makeFolder(m_device.store() / "Leaf");
    send(shellTree::msg::Refresh, 0, 0);
    EXPECT_EQ(query(child(m_root, u"Leaf")).children, tv::kChildrenCallback);

    ZShellTreeView* untested = nullptr;
    ASSERT_EQ(ZShellGetTreeView(&untested), 0);
    m_host.trees.push_back(untested);
    const auto window =
        untested->Create(kStyle | shellTree::kStyleNoChildTest, nullptr, m_parent, 12);
    Pidl* root = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root), 0);
    // SelectRoot puts the caret on the new root straight away.
    const auto top = untested->InsertRoot(root, shellTree::ExpandRoot | shellTree::SelectRoot);
    ASSERT_NE(top, tv::kNoItem);
    EXPECT_EQ(static_cast<tv::TreeItem>(
                  ui::sendMessage(window, tv::msg::GetNextItem, tv::tvgn::Caret, 0)),
              top);
    tv::TreeItem leaf = static_cast<tv::TreeItem>(
        ui::sendMessage(window, shellTree::msg::FindPath, 0, ui::toLParam(u"\\Leaf")));
    ASSERT_NE(leaf, tv::kNoItem);
    tv::Item item;
    item.mask = tv::tvif::Children;
    item.item = leaf;
    ui::sendMessage(window, tv::msg::GetItem, 0, ui::toLParam(&item));
    EXPECT_EQ(item.children, 1);
    // Destroying the object also removes its control window, so isWindow is false afterwards.
    untested->Destroy();
    m_host.trees.pop_back();
    EXPECT_FALSE(ui::isWindow(window));
}

// Expanding again enumerates again: once Only is removed, expand answers false and the node ends
// with no children, a count of 0, and no Expanded state.
TEST_F(ShellTreeViewTest, ExpandingAgainDropsAChildThatWasDeletedMeanwhile) {
    makeFolder(m_device.store() / "Box" / "Only");
    send(shellTree::msg::Refresh, 0, static_cast<ui::LParam>(m_root));
    const auto box = child(m_root, u"Box");
    ASSERT_TRUE(expand(box));
    ASSERT_EQ(children(box), std::vector<WString>{u"Only"});
    collapse(box);

    std::filesystem::remove(m_device.store() / "Box" / "Only");
    EXPECT_FALSE(expand(box));
    EXPECT_TRUE(children(box).empty());
    EXPECT_EQ(query(box).children, 0);
    EXPECT_FALSE(query(box).state & tv::tvis::Expanded);
}

// FindPath only searches nodes already built, so the deep path is not found at first. SelectPath
// matches case-insensitively, expands each level and selects c, while GetPath keeps the case on
// disk.
TEST_F(ShellTreeViewTest, SelectPathExpandsEveryLevelOfACardAndFindPathOnlyWhatIsOpen) {
    const auto card = m_device.hostFolder("card");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Storage Card", card, false, true, false}).ok());
    makeFolder(card / "a" / "B" / "c");
    send(shellTree::msg::Refresh, 0, static_cast<ui::LParam>(m_root));

    EXPECT_EQ(path(shellTree::msg::FindPath, 0, u"\\Storage Card\\a\\b\\c"), tv::kNoItem);
    const auto node = path(shellTree::msg::SelectPath, 0, u"\\storage card\\A\\b\\C");
    ASSERT_NE(node, tv::kNoItem);
    EXPECT_EQ(WStringView(query(node).text), u"c");
    EXPECT_TRUE(query(node).state & tv::tvis::Selected);
    for (auto up = next(tv::tvgn::Parent, node); up != tv::kNoItem; up = next(tv::tvgn::Parent, up))
        EXPECT_TRUE(query(up).state & tv::tvis::Expanded);
    EXPECT_EQ(pathOf(node), u"\\Storage Card\\a\\B\\c");
    EXPECT_EQ(path(shellTree::msg::FindPath, 0, u"\\Storage Card\\a\\b\\c"), node);

    // The namespace filter: the file system's own type and the archive type match, others not.
    EXPECT_EQ(path(shellTree::msg::FindPath, pidl::FileSystem, u"\\Storage Card\\a"),
              next(tv::tvgn::Parent, next(tv::tvgn::Parent, node)));
    // The filter value here is the same one registered for the archive module in the archive test.
    EXPECT_EQ(path(shellTree::msg::FindPath, 0x40, u"\\Storage Card\\a\\b"),
              next(tv::tvgn::Parent, node));
    // Any other filter finds nothing, even for a node that exists.
    EXPECT_EQ(path(shellTree::msg::FindPath, 0x20, u"\\Storage Card\\a\\b"), tv::kNoItem);
    // When the last component does not exist, SelectPath answers kNoItem.
    EXPECT_EQ(path(shellTree::msg::SelectPath, 0, u"\\Storage Card\\a\\missing"), tv::kNoItem);

    // The parent hears of the change after the control's own handling, with the node's item.
    m_host.selected.clear();
    // The selection notification is seen only once the driver has run idle work, so the log is
    // cleared first and checked afterwards.
    m_driver.waitForIdle();
    ASSERT_FALSE(m_host.selected.empty());
    EXPECT_EQ(m_host.selected.back(), reinterpret_cast<Pidl*>(query(node).lParam));
    // GetPath with node 0 and no buffer answers 0.
    EXPECT_EQ(send(shellTree::msg::GetPath, 0, 0), 0);
}

TEST_F(ShellTreeViewTest, ArchiveFilesAreFolderNodesUnderTheArchiveFilterWhileShown) {
    // Registers an archive module with type 0x40 and installs its library, so that a .zip file can
    // become a folder node under that filter.
    CoreTestDevice::registerModule(u"ZIPShell", u"\\Windows\\Archive.dll", 0x40, 0, 0);
    TestDevice::writeHostFile(m_device.install() / "Archive.dll", "library");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "pack.zip", "PK");
    send(shellTree::msg::Refresh, 0, static_cast<ui::LParam>(m_root));
    const auto node = path(shellTree::msg::SelectPath, 0x40, u"\\Temp\\pack.zip");
    ASSERT_NE(node, tv::kNoItem);
    EXPECT_EQ(pathOf(node), u"\\Temp\\pack.zip");

    // Once archives are hidden and the tree refreshed, the zip node is gone; showing them and
    // refreshing again brings it back.
    m_tree->ShowArchives(false, false);
    send(shellTree::msg::Refresh, 0, 0);
    EXPECT_EQ(path(shellTree::msg::FindPath, 0x40, u"\\Temp\\pack.zip"), tv::kNoItem);
    m_tree->ShowArchives(true, false);
    send(shellTree::msg::Refresh, 0, 0);
    EXPECT_NE(path(shellTree::msg::FindPath, 0x40, u"\\Temp\\pack.zip"), tv::kNoItem);
}

TEST_F(ShellTreeViewTest, EnumFlagsRefreshExpandedNodesOnlyWhenTheyChange) {
    makeFolder(m_device.store() / "Gone");
    send(shellTree::msg::Refresh, 0, 0);
    ASSERT_NE(child(m_root, u"Gone"), tv::kNoItem);
    std::filesystem::remove(m_device.store() / "Gone");

    // Passing the same flags causes no refresh, so the stale Gone node stays. Removing System
    // changes the flags, which refreshes the expanded root and drops Gone.
    m_tree->SetEnumFlags(shellTree::kDefaultEnumFlags);
    EXPECT_NE(child(m_root, u"Gone"), tv::kNoItem);  // nothing was refreshed
    m_tree->SetEnumFlags(shellTree::kDefaultEnumFlags & ~shell::enumerate::System);
    EXPECT_EQ(child(m_root, u"Gone"), tv::kNoItem);
}

// A refresh brings the selected node's children up to date even while it is collapsed: they are
// still its children, and show again on the next expansion without a fill.
TEST_F(ShellTreeViewTest, ARefreshReachesTheSelectedNodeThatWasExpandedBefore) {
    makeFolder(m_device.store() / "Temp" / "Kept");
    makeFolder(m_device.store() / "Temp" / "Gone");
    send(shellTree::msg::Refresh, 0, 0);
    const auto temp = child(m_root, u"Temp");
    ASSERT_TRUE(expand(temp));
    // Selecting Temp before collapsing it is what lets the later refresh reach Temp's children.
    send(tv::msg::SelectItem, tv::tvgn::Caret, static_cast<ui::LParam>(temp));
    collapse(temp);
    ASSERT_NE(child(temp, u"Gone"), tv::kNoItem);
    std::filesystem::remove(m_device.store() / "Temp" / "Gone");
    send(shellTree::msg::Refresh, 0, 0);
    EXPECT_EQ(child(temp, u"Gone"), tv::kNoItem);
    EXPECT_NE(child(temp, u"Kept"), tv::kNoItem);
}

// Extension-table rows name system icons; the first root brings them into the tree's own image
// list, once, and the rows then hold the tree's indexes.
TEST_F(ShellTreeViewTest, ExtensionIconsJoinTheTreesImageListOnce) {
    // Starts over with a fresh tree so the extension table is in place before any root is
    // inserted.
    m_tree->Destroy();
    ASSERT_EQ(ZShellGetTreeView(&m_tree), 0);
    m_host.trees = {m_tree};
    m_window = m_tree->Create(kStyle, nullptr, m_parent, 11);
    constexpr std::uint16_t kSystemIcon = 3;
    shell::ExtensionRow table[2] = {{1, kSystemIcon, u"zip"}, {0, 0, u""}};
    send(shellTree::msg::SetExtensionTable, 0, ui::toLParam(table));
    // Two root insertions: the second must neither import the icon again nor remap the row's
    // index.
    for (int insertion = 0; insertion < 2; ++insertion) {
        Pidl* root = nullptr;
        ASSERT_EQ(ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root), 0);
        m_tree->InsertRoot(root, 0);
    }
    const auto images = ui::ImageList::fromHandle(
        static_cast<ui::ImageListHandle>(send(tv::msg::GetImageList, tv::tvsil::Normal)));
    ASSERT_NE(table[0].iconIndex, kSystemIcon);
    ASSERT_LT(table[0].iconIndex, images.count());
    Pidl* root = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root), 0);
    const ItemPtr owned(root);
    Pidl* items[] = {root};
    // Gets the system image list from the root folder's image-lists object, so the imported image
    // can be compared with its source at three pixels.
    const auto lists = createItemObject<ZShellImageLists>(*root->folder, m_parent, items,
                                                          shell::object::ImageLists);
    ASSERT_TRUE(lists);
    const auto system = ui::ImageList::fromHandle(lists->GetSystemImages(1));
    const ui::Bitmap ours = images.image(table[0].iconIndex);
    const ui::Bitmap theirs = system.image(kSystemIcon);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{8, 8}, std::pair{12, 6}})
        EXPECT_EQ(ours.pixel(x, y), theirs.pixel(x, y));
}

TEST_F(ShellTreeViewTest, AcceptedRenameReplacesTheNameAndDropsASiblingOfThatName) {
    makeFolder(m_device.store() / "Old");
    makeFolder(m_device.store() / "New");
    send(shellTree::msg::Refresh, 0, 0);
    const auto old = child(m_root, u"Old");
    ASSERT_NE(old, tv::kNoItem);

    // Starts a label edit on Old, which raises the input panel, types the new text, and ends the
    // edit at once. It then lets idle work run; the panel must be down afterwards.
    const auto rename = [&](WStringView to) {
        const auto edit = static_cast<ui::WindowHandle>(
            send(tv::msg::EditLabel, 0, static_cast<ui::LParam>(old)));
        EXPECT_NE(edit, ui::kNoWindow);
        EXPECT_TRUE(ui::isInputPanelUp());
        ui::setWindowText(edit, to);
        send(tv::msg::EndEditLabelNow, 0);
        EXPECT_FALSE(ui::isInputPanelUp());
        m_driver.waitForIdle();
    };
    // With the host refusing, it still hears NEW, but Old keeps its name and New remains.
    m_host.renameReply = 0;
    rename(u"NEW");
    EXPECT_EQ(m_host.renamedTo, std::vector<WString>{u"NEW"});
    EXPECT_NE(child(m_root, u"New"), tv::kNoItem);
    EXPECT_EQ(WStringView(query(old).text), u"Old");

    // Once accepted, the node shows NEW, the sibling whose name differs only in case is dropped,
    // and GetPath follows the new name.
    m_host.renameReply = 1;
    rename(u"NEW");
    EXPECT_EQ(child(m_root, u"New"), tv::kNoItem);
    EXPECT_EQ(WStringView(query(old).text), u"NEW");
    EXPECT_EQ(pathOf(old), u"\\NEW");

    // A longer name needs a new block: the children of the node now hang on that one.
    makeFolder(m_device.store() / "NEW" / "sub" / "deeper");
    send(shellTree::msg::Refresh, 0, 0);
    ASSERT_TRUE(expand(old));
    collapse(old);
    const WString longName = u"A folder name long enough to need a bigger item block";
    // The folder is renamed on disk first, so the children's new paths exist when sub is expanded.
    std::filesystem::rename(
        m_device.store() / "NEW",
        m_device.store() / "A folder name long enough to need a bigger item block");
    rename(longName);
    const auto sub = child(old, u"sub");
    ASSERT_NE(sub, tv::kNoItem);
    EXPECT_TRUE(expand(sub));
    EXPECT_EQ(pathOf(sub), u"\\" + longName + u"\\sub");

    // The device root cannot be renamed: the edit never starts.
    EXPECT_EQ(send(tv::msg::EditLabel, 0, static_cast<ui::LParam>(m_root)), 0);
}

TEST_F(ShellTreeViewTest, FocusChangesReachTheParentAndTheTreeWantsAllKeys) {
    // Moving focus into the tree and back to the parent sends GotFocus and then LostFocus.
    // GetDialogCode answers WantAllKeys, so dialog navigation keys are left to the tree.
    ui::setFocus(m_window);
    ui::setFocus(m_parent);
    EXPECT_EQ(m_host.codes, (std::vector<std::uint32_t>{shellTree::notify::GotFocus,
                                                        shellTree::notify::LostFocus}));
    EXPECT_EQ(send(ui::msg::GetDialogCode, 0), ui::dlgc::WantAllKeys);
}

}  // namespace
}  // namespace zavro::core
