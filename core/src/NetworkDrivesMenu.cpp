/*
 * Implements a shell network menu object that shows the mapped network drives as extra menu
 * entries and turns a chosen entry into a folder path. ListConnections takes a snapshot of the
 * drives into m_drives. AddNetworkMenuItems and InvokeNetworkCommand both read that snapshot, so
 * entry ids match drives only until the next ListConnections. Connect and Disconnect open their
 * dialogs instead, and Release deletes the object.
 */
#include "core/NetworkDrivesMenu.h"

#include <memory>
#include <vector>

#include "ConnectDialog.h"
#include "DisconnectDialog.h"
#include "NetworkDrivesMenuObject.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/sys/Time.h"

namespace zavro::core {

namespace {

using namespace networkMenu;

class NetworkDrivesMenu final : public ZShellNetworkMenu {
public:
    int ListConnections() noexcept override {
        m_drives = fs::networkDrives();
        if (m_drives.size() > MaxConnections)
            m_drives.resize(MaxConnections);
        return static_cast<int>(m_drives.size());
    }

    int AddNetworkMenuItems(ui::MenuHandle menu) noexcept override {
        // Deleting every id of that range first lets repeated calls rebuild the entries instead of
        // adding duplicates.
        for (std::uint32_t id = FirstConnection; id < FirstConnection + MaxConnections; ++id)
            ui::deleteMenu(menu, id, ui::mf::ByCommand);
        // The separator an earlier call put before its entries goes with them.
        const int last = ui::menuItemCount(menu) - 1;
        if (last >= 0 && (ui::menuState(menu, static_cast<std::uint32_t>(last),
                                        ui::mf::ByPosition) & ui::mf::Separator))
            ui::deleteMenu(menu, static_cast<std::uint32_t>(last), ui::mf::ByPosition);
        if (m_drives.empty())
            return 0;
        ui::appendMenu(menu, ui::mf::Separator, 0);
        for (std::size_t i = 0; i < m_drives.size(); ++i)
            ui::appendMenu(menu, ui::mf::String, FirstConnection + i, m_drives[i].remote);
        return 0;
    }

    int InvokeNetworkCommand(ui::WindowHandle owner, std::uint32_t command, char16_t* path,
                             std::uint32_t size) noexcept override {
        std::optional<WString> folder;
        if (command == Connect) {
            netscan::ScanOptions options;
            // The tick count, cut to 16 bits, serves as the scan's transaction number, so it
            // differs between calls.
            options.transaction = static_cast<std::uint16_t>(sys::tickCount());
            folder = showConnectDialog(owner, options);
        } else if (command == Disconnect) {
            folder = showDisconnectDialog(owner);
        } else if (command >= FirstConnection && command - FirstConnection < m_drives.size()) {
            folder = m_drives[command - FirstConnection].folder;
        }
        // A path cut to fit would name another folder.
        if (!folder || !path || folder->size() >= size)
            return -1;
        // The copy plus its terminator needs folder->size() + 1 units, which the check above
        // ensures; for example, size 10 takes folders of at most 9 units.
        std::copy(folder->begin(), folder->end(), path);
        path[folder->size()] = u'\0';
        return 0;
    }

    int Release() noexcept override {
        // The unique_ptr deletes this object on return, so nothing may use it after Release.
        std::unique_ptr<NetworkDrivesMenu> self(this);
        return 0;
    }

private:
    std::vector<fs::NetworkDrive> m_drives;
};

}  // namespace

ZShellNetworkMenu* makeNetworkDrivesMenu() {
    // Ownership passes to the caller, who ends the object through Release.
    return std::make_unique<NetworkDrivesMenu>().release();
}

}  // namespace zavro::core
