#pragma once

#include <cstdint>

#include "platform/res/ResourceModule.h"
#include "platform/ui/Types.h"

// The page providers folders hand out (CreateItemObject id 4): each describes a settings page of
// its own that the host puts into its options sheet.

// What a provider fills in for the host.
struct ZShellPageRecord {
    std::uint32_t size = sizeof(ZShellPageRecord);
    std::uint32_t flags = 0;
    const zavro::res::ResourceModule* module = nullptr;  // holds the page's dialog template
    std::uint32_t templateId = 0;
    const char16_t* title = nullptr;
    zavro::ui::DialogProc procedure = nullptr;
    zavro::ui::LParam lParam = 0;
};

class ZShellPageProvider {
public:
    // Fills the record: 0, or -1 when the record is too small.
    virtual int AddPropertyPage(zavro::ui::WindowHandle owner, std::uint32_t flags,
                                ZShellPageRecord* page) noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    ~ZShellPageProvider() = default;
};

namespace zavro::core {

// Page flags.
inline constexpr std::uint32_t kPageHasTitle = 1024;
// AddPropertyPage's flags: which of the provider's pages is asked for, from 0; a provider
// answers -1 past its last page.
inline constexpr std::uint32_t kPageIndexMask = 0xFF;

// The recycle bin's settings page: recycling on or off, the size limit, emptying.
[[nodiscard]] ZShellPageProvider& recycleBinPages() noexcept;

namespace recyclePage {
inline constexpr std::uint32_t kTemplate = 4194;
inline constexpr int Heading = 700;
inline constexpr int EmptyNow = 4196;
inline constexpr int DestroyAtOnce = 4197;
inline constexpr int Percent = 4198;
inline constexpr int Limit = 4199;
inline constexpr int LimitLabel = 4195;
// Sent to the page to put the defaults back.
inline constexpr std::uint32_t kDefaultsMessage = 0x0400 + 200;
}  // namespace recyclePage

}  // namespace zavro::core
