#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/FileOperationObject.h"

// The module's item-command object (CreateItemObject id 3): its menus, which commands apply to
// the selection, and running them. It answers to the host of a command being handed over (the
// command line, a core object), else to a window's host of its own.
namespace zavro::registryfolders {

// Commands of the registry's own menus; their texts are the strings of the same numbers.
namespace command {
inline constexpr std::uint32_t Edit = 30000;
inline constexpr std::uint32_t Find = 30014;
inline constexpr std::uint32_t FindNext = 30015;
inline constexpr std::uint32_t Modify = 30200;
inline constexpr std::uint32_t Import = 30201;
inline constexpr std::uint32_t Export = 30202;
inline constexpr std::uint32_t NewKey = 30203;
inline constexpr std::uint32_t NewString = 30204;
inline constexpr std::uint32_t NewBinary = 30205;
inline constexpr std::uint32_t NewDword = 30206;
inline constexpr std::uint32_t NewMultiString = 30207;
}  // namespace command

class RegistryCommands final : public ZShellFileOperation {
public:
    RegistryCommands(std::unique_ptr<core::CommandHost> ownHost, core::CommandHost& host,
                     std::span<Pidl* const> items, std::uint32_t options);

    int AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                     std::uint32_t flags) noexcept override;
    int QueryCommand(std::uint32_t command) noexcept override;
    int InvokeCommand(std::uint32_t command, const void* target,
                      std::uint32_t flags) noexcept override;
    int Release() noexcept override;

    // What the selection is.
    enum class Selection {
        None, Root, RootKey, Key, Value, DefaultValue, Keys, RootKeys, Values, Mixed
    };

private:
    [[nodiscard]] Selection selection() const;
    [[nodiscard]] bool applies(std::uint32_t command) const;
    bool run(std::uint32_t command, const void* target);
    bool modify();
    // A new key or value in the listed key (the target) or the one key selected.
    bool makeNew(std::uint32_t command, const Pidl* target);
    // Find (with the dialog) or find next, after the one item selected or in the listed key.
    bool find(bool again, const Pidl* target);

    std::unique_ptr<core::CommandHost> m_ownHost;
    core::CommandHost& m_host;
    std::vector<Pidl*> m_items;
    std::uint32_t m_options;
};

[[nodiscard]] ZShellFileOperation* makeRegistryCommands(ZWindowHandle owner,
                                                        std::span<Pidl* const> items,
                                                        std::uint32_t options) noexcept;

}  // namespace zavro::registryfolders
