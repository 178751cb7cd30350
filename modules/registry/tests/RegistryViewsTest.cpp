// The registry in the core's tree and list, as the registry editor shows it.

#include <gtest/gtest.h>

#include "RegistryFolderFixture.h"
#include "core/ItemPath.h"
#include "core/ShellListView.h"
#include "core/ShellTreeView.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"
#include "platform/text/Utf.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::registryfolders::testing {
namespace {

namespace tv = ui::treeview;
using Names = std::vector<std::string>;

// hostProc is a plain window procedure with no object of its own, so it reaches the tree and list
// through these globals. SetUp fills them and TearDown clears them.
ZShellTreeView* g_tree = nullptr;
ZShellListView* g_list = nullptr;

// The host: forwards the controls' notifications to the tree and list objects.
ui::LResult hostProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    // Only Notify is forwarded, offered to the tree first and then to the list. The first OnNotify
    // that returns true supplies the result; anything else goes to defWindowProc.
    if (message == ui::msg::Notify) {
        auto* header = ui::fromLParam<ui::NotifyHeader>(lParam);
        ui::LResult result = 0;
        if (g_tree && g_tree->OnNotify(static_cast<int>(wParam), header, &result))
            return result;
        if (g_list && g_list->OnNotify(static_cast<int>(wParam), header, &result))
            return result;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

class RegistryViewsTest : public RegistryFolderTest {
protected:
    void SetUp() override {
        RegistryFolderTest::SetUp();
        // The class must be registered before createWindow can make the parent by its name.
        ui::registerClass({u"RegistryHost", &hostProc, 0, 0, {}});
        m_parent = ui::createWindow(
            {u"RegistryHost", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 600}});
        ASSERT_EQ(ZShellGetTreeView(&g_tree), 0);
        // 11 and 12 are the controls' ids, which arrive as wParam in hostProc and pick the control
        // there.
        m_treeWindow = g_tree->Create(ui::style::Child | ui::style::Visible | tv::style::HasButtons,
                                      nullptr, m_parent, 11);
        ASSERT_EQ(ZShellGetListView(&g_list), 0);
        m_listWindow = g_list->Create(ui::style::Child | ui::style::Visible, nullptr, m_parent, 12);
        // The module's ZShellGetRoot supplies the item that becomes the tree's only root.
        auto library = sys::Library::load(u"\\Program Files\\Build\\RegistryFolders.dll");
        ASSERT_TRUE(library.ok());
        using GetRoot = int(Pidl**);
        Pidl* root = nullptr;
        ASSERT_EQ(library->findFunction<GetRoot>("ZShellGetRoot")(&root), 0);
        // The library moves into m_library only after the root has been fetched, so it is held for
        // the rest of the test.
        m_library = std::move(library).value();
        ASSERT_NE(g_tree->InsertRoot(root, 0), tv::kNoItem);
    }
    void TearDown() override {
        // Each pointer is checked because a failed ASSERT in SetUp returns early and can leave
        // either one null. Clearing them afterwards stops hostProc from forwarding to destroyed
        // objects.
        if (g_tree)
            g_tree->Destroy();
        if (g_list)
            g_list->Destroy();
        g_tree = nullptr;
        g_list = nullptr;
        if (m_parent != ui::kNoWindow)
            ui::destroyWindow(m_parent);
    }

    // The children of a node, each marked "+" when it expands (it has a button).
    Names treeChildren(tv::TreeItem node) const {
        Names names;
        // The walk starts at the node's first child and follows Next siblings until kNoItem.
        for (auto c = next(tv::tvgn::Child, node); c != tv::kNoItem; c = next(tv::tvgn::Next, c)) {
            // Text longer than the 260-character buffer is cut to fit.
            char16_t buffer[260] = {};
            tv::Item item;
            item.mask = tv::tvif::Text;
            item.item = c;
            item.text = buffer;
            item.textMax = 260;
            ui::sendMessage(m_treeWindow, tv::msg::GetItem, 0, ui::toLParam(&item));
            // The Expand message doubles as the test: a nonzero return counts as having sub-keys.
            // It also expands the child as a side effect.
            const bool expands = ui::sendMessage(m_treeWindow, tv::msg::Expand, tv::tve::Expand,
                                                 static_cast<ui::LParam>(c)) != 0;
            names.push_back(text::toUtf8(buffer) + (expands ? "+" : ""));
        }
        return names;
    }
    tv::TreeItem next(std::uint32_t relation, tv::TreeItem item) const {
        return static_cast<tv::TreeItem>(ui::sendMessage(m_treeWindow, tv::msg::GetNextItem,
                                                         relation, static_cast<ui::LParam>(item)));
    }

    ui::WindowHandle m_parent = ui::kNoWindow;
    ui::WindowHandle m_treeWindow = ui::kNoWindow;
    ui::WindowHandle m_listWindow = ui::kNoWindow;
    std::optional<sys::Library> m_library;
};

TEST_F(RegistryViewsTest, TheTreeWalksKeysAndTheListShowsTheirValues) {
    const WString test = u"Software\\Zavro\\Test";
    setString(test + u"\\Parent\\Child", u"v", u"1");
    key(test + u"\\Leaf");
    // Long names: a path longer than a file item's fixed part once overran the items.
    key(test + u"\\" + WString(120, u'k') + u"\\Deeper");
    setDword(test, u"Count", 255);

    const WString path = u"\\HKEY_LOCAL_MACHINE\\" + test;
    // SelectPath returns the tree item for the path, or kNoItem when it cannot be found.
    const auto node = static_cast<tv::TreeItem>(ui::sendMessage(
        m_treeWindow, core::shellTree::msg::SelectPath, 0x20, ui::toLParam(path.c_str())));
    ASSERT_NE(node, tv::kNoItem);
    ui::sendMessage(m_treeWindow, tv::msg::Expand, tv::tve::Expand, static_cast<ui::LParam>(node));
    // Keys with sub-keys have a button, a key without none.
    EXPECT_EQ(treeChildren(node), (Names{std::string(120, 'k') + "+", "Leaf", "Parent+"}));

    const core::ItemPtr folder = core::itemOfPath(path);
    ASSERT_TRUE(folder);
    ASSERT_EQ(
        g_list->Fill(folder.get(), 0xFFFF | shell::enumerate::ParentItem, 2, nullptr, nullptr), 6);
    Names rows;
    // GetItem returns null past the last row, which ends the loop.
    for (int i = 0; Pidl* item = g_list->GetItem(i); ++i)
        rows.push_back(text(*item, 2) + "|" + text(*item, 32));
    // Keys show "(null)" as data. The DWORD 255 shows in hex and decimal as "0xFF (255)".
    EXPECT_EQ(rows,
              (Names{"..|(null)", std::string(120, 'k') + "|(null)", "Leaf|(null)", "Parent|(null)",
                     "(Default)|(значение не присвоено)", "Count|0xFF (255)"}));
}

}  // namespace
}  // namespace zavro::registryfolders::testing
