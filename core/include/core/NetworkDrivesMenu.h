#pragma once

#include <cstdint>

#include "platform/ui/Menu.h"
#include "platform/ui/Types.h"

// The network drives menu object a folder hands out (CreateItemObject id 5): the connected
// shares as menu entries, and the connect and disconnect dialogs.
class ZShellNetworkMenu {
public:
    // Collects the current connections; gives how many there are.
    virtual int ListConnections() noexcept = 0;
    // Replaces the connection entries of a menu: a separator and up to ten of them (their shares'
    // paths) at the end. 0.
    virtual int AddNetworkMenuItems(zavro::ui::MenuHandle menu) noexcept = 0;
    // Runs a command and writes the device folder it leads to into `path` (`size` characters
    // with the terminator): the one connected (Connect), the one disconnected (Disconnect), or
    // that of a connection entry. 0, or -1 when cancelled, failed or the path does not fit.
    virtual int InvokeNetworkCommand(zavro::ui::WindowHandle owner, std::uint32_t command,
                                     char16_t* path, std::uint32_t size) noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    ~ZShellNetworkMenu() = default;
};

namespace zavro::core::networkMenu {
inline constexpr std::uint32_t Connect = 256;
inline constexpr std::uint32_t Disconnect = 257;
inline constexpr std::uint32_t FirstConnection = 262;
inline constexpr std::uint32_t MaxConnections = 10;
}  // namespace zavro::core::networkMenu
