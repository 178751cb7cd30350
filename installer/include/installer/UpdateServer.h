#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "installer/UpdateList.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/net/HttpFetch.h"

// The maker's update server: its lists, the small files they name (icons, HTML texts) and the
// packages.
namespace zavro::installer {

inline constexpr WStringView kUpdateListName = u"webinstaller.txt";
inline constexpr WStringView kSkinListName = u"zskins.txt";

// The server's base address, ending in "/ppc/update/"; $ZAVRO_UPDATE_SERVER names another host
// (for example "http://127.0.0.1:8080"), as a test server or a mirror needs.
[[nodiscard]] WString updateBaseAddress();

// A list of the server, read whole; lists of kListBufferSize bytes or more are refused.
[[nodiscard]] Result<UpdateList> fetchUpdateList(WStringView address);

// An icon, a preview or an HTML text, smaller than the list buffer.
[[nodiscard]] Result<std::string> fetchSmallFile(WStringView address);

// A package into a host file; nothing stays on disk unless every byte arrived.
[[nodiscard]] Result<std::uint64_t> downloadPackage(WStringView address,
                                                    const std::filesystem::path& file,
                                                    const net::FetchProgress& progress = {});

// Whether an icon answer is a picture: more than 128 bytes, none of the first 128 spelling
// "html" (servers answer a missing picture with an error page).
[[nodiscard]] bool looksLikeIcon(std::string_view bytes) noexcept;

}  // namespace zavro::installer
