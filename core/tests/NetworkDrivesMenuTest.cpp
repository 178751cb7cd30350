// The network drives menu object (CreateItemObject id 5) over shares of smbd on loopback.
#include <gtest/gtest.h>

#include "core/CoreExports.h"
#include "core/NetworkDrivesMenu.h"
#include "core/ObjectPtr.h"
#include "core/ShellMalloc.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "platform/ui/Menu.h"
#include "testing/SambaServer.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

using namespace networkMenu;

// Every test needs a running smbd. Without one it is skipped before the SMB client is pointed at
// the server's port.
class NetworkDrivesMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.running())
            GTEST_SKIP() << "smbd cannot run here";
        net::smb::setPort(server.port());
        // The network folder's item is owned by m_network from here on; the menu object is created
        // from it.
        Pidl* network = nullptr;
        ASSERT_EQ(ZShellGetSpecialFolderLocation(ui::kNoWindow, special::NetworkFolder, &network),
                  0);
        m_network.reset(network);
    }
    // Resets the SMB port so later tests do not reach this fixture's server.
    void TearDown() override { net::smb::setPort(0); }

    // Asks the network folder for the drives-menu object of its own item.
    ObjectPtr<ZShellNetworkMenu> menuObject() {
        Pidl* items[] = {m_network.get()};
        return createItemObject<ZShellNetworkMenu>(*m_network->folder, ui::kNoWindow, items,
                                                   shell::object::NetworkDrivesMenu);
    }

    // Members are destroyed in reverse order, so m_network is released before the server and the
    // device go.
    zavro::testing::TestDevice device;
    zavro::testing::SambaServer server;
    ItemPtr m_network;
};

// Reads a menu by position and writes separators as "-" so whole menus compare as lists.
std::vector<WString> menuTexts(ui::MenuHandle menu) {
    std::vector<WString> texts;
    for (int position = 0; position < ui::menuItemCount(menu); ++position) {
        const auto at = static_cast<std::uint32_t>(position);
        texts.push_back(ui::menuState(menu, at, ui::mf::ByPosition) & ui::mf::Separator
                            ? u"-"
                            : ui::menuItemText(menu, at, ui::mf::ByPosition));
    }
    return texts;
}

TEST_F(NetworkDrivesMenuTest, ListsTheConnectionsAsEntriesThatLeadToTheirFolders) {
    const auto menu = menuObject();
    ASSERT_TRUE(menu);
    const ui::MenuHandle popup = ui::createPopupMenu();
    ui::appendMenu(popup, ui::mf::String, 30011, u"Connect");

    // No connections: nothing is added.
    EXPECT_EQ(menu->ListConnections(), 0);
    // With no connections, neither a separator nor an entry is appended after "Connect".
    menu->AddNetworkMenuItems(popup);
    EXPECT_EQ(menuTexts(popup), std::vector<WString>{u"Connect"});

    ASSERT_TRUE(fs::connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    EXPECT_EQ(menu->ListConnections(), 1);
    // Asked twice, the menu holds the entries once.
    menu->AddNetworkMenuItems(popup);
    // The second call changes nothing.
    menu->AddNetworkMenuItems(popup);
    EXPECT_EQ(menuTexts(popup), (std::vector<WString>{u"Connect", u"-", u"\\\\127.0.0.1\\pub"}));
    // The connection entry is the third item and carries FirstConnection as its command id.
    EXPECT_EQ(ui::menuItemId(popup, 2), static_cast<int>(FirstConnection));

    char16_t path[64] = {};
    ASSERT_EQ(menu->InvokeNetworkCommand(ui::kNoWindow, FirstConnection, path, 64), 0);
    EXPECT_EQ(WStringView(path), u"\\Network\\pub");
    // A buffer too small for the path, or an entry beyond the connections, gives nothing.
    EXPECT_EQ(menu->InvokeNetworkCommand(ui::kNoWindow, FirstConnection, path, 12), -1);
    EXPECT_EQ(menu->InvokeNetworkCommand(ui::kNoWindow, FirstConnection + 1, path, 64), -1);

    // Once disconnected, the entries go.
    ASSERT_TRUE(fs::disconnectNetworkDrive(u"\\Network\\pub"));
    EXPECT_EQ(menu->ListConnections(), 0);
    // Called after the disconnect, it removes the separator as well as the entry.
    menu->AddNetworkMenuItems(popup);
    EXPECT_EQ(menuTexts(popup), std::vector<WString>{u"Connect"});
    ui::destroyMenu(popup);
}

}  // namespace
}  // namespace zavro::core
