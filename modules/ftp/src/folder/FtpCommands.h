#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "FtpItem.h"
#include "HostTransfers.h"
#include "core/FileOperationObject.h"
#include "ftp/FtpOptions.h"

// The module's item-command object (CreateItemObject id 3): menus, which commands apply, and
// running them: downloads and uploads through the client's transfers, new folders, rename,
// recursive delete, connecting and disconnecting locations. It answers to the host of a command
// being handed over (a window or the command line), else to a window's host of its own.
namespace zavro::ftpsites {

namespace command {
inline constexpr std::uint32_t Edit = 30000;
inline constexpr std::uint32_t NewLocation = 30301;
inline constexpr std::uint32_t Download = 30303;
inline constexpr std::uint32_t DownloadTo = 30304;
inline constexpr std::uint32_t DownloadAndDelete = 30305;
inline constexpr std::uint32_t View = 30306;
inline constexpr std::uint32_t Connect = 30307;
inline constexpr std::uint32_t Disconnect = 30308;
}  // namespace command

class FtpCommands final : public ZShellFileOperation {
public:
    FtpCommands(std::unique_ptr<core::CommandHost> ownHost, core::CommandHost& host,
                std::span<Pidl* const> items, std::uint32_t options);

    int AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                     std::uint32_t flags) noexcept override;
    int QueryCommand(std::uint32_t command) noexcept override;
    int InvokeCommand(std::uint32_t command, const void* target,
                      std::uint32_t flags) noexcept override;
    int Release() noexcept override;

private:
    [[nodiscard]] bool applies(std::uint32_t command) const;
    [[nodiscard]] bool remoteSelection() const;
    [[nodiscard]] bool localSelection() const;
    bool run(std::uint32_t command, const void* target);
    // The connected site of the selection's (or the target's) location.
    ftp::FtpSite* connectedSite(const FtpItem& item);

    bool download(const WString& localFolder, bool move, const ftp::FtpOptions& options);
    bool upload(const FtpItem& folder, bool move);
    bool newFolder(const FtpItem& folder);
    bool rename(const FtpItem& item, WStringView newName);
    bool deleteItems();
    bool deleteLocations();
    // Removes a remote folder with everything in it; false when the user stopped.
    bool removeFolder(ftp::FtpSite& site, const WString& path, DeleteProgress& progress);
    bool deleteFile(ftp::FtpSite& site, const WString& path, DeleteProgress& progress);
    bool setConnected(const FtpItem& location, bool connect);
    // The location dialog on a stored location, or for a new one.
    bool editStored(const FtpItem& location);
    bool newLocation();
    bool shortcut(const WString& localFolder);
    // Downloads the file to the temporary folder and opens it in the registered viewer.
    bool view(const FtpItem& item);

    // A failure with the continue question; true to go on.
    bool failed(std::uint32_t caption, const ftp::FtpFailure& failure);
    void notify(std::uint32_t change, WStringView path);

    std::unique_ptr<core::CommandHost> m_ownHost;
    core::CommandHost& m_host;
    std::vector<Pidl*> m_items;
    std::uint32_t m_options;
};

[[nodiscard]] ZShellFileOperation* makeFtpCommands(ZWindowHandle owner,
                                                   std::span<Pidl* const> items,
                                                   std::uint32_t options) noexcept;

// The full path of any item, as its own folder gives it.
[[nodiscard]] WString itemPath(const Pidl& item);

}  // namespace zavro::ftpsites
