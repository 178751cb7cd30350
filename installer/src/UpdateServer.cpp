/*
 * Builds the update server's base address and fetches from it. Lists are read into memory up to
 * kListBufferSize bytes and parsed, and small files are read the same way without parsing.
 * Packages are streamed to a file with progress. All three requests use the same agent name.
 */
#include "installer/UpdateServer.h"

#include <cstdlib>

#include "platform/text/Utf.h"

namespace zavro::installer {

namespace {

constexpr std::string_view kDefaultHost = "http://update.zavro.net";
constexpr std::string_view kBasePath = "/ppc/update/";
constexpr std::size_t kIconHeadSize = 128;

net::FetchOptions fetchOptions() {
    return net::FetchOptions{.agent = "WebInstaller"};
}

}  // namespace

WString updateBaseAddress() {
    const char* host = std::getenv("ZAVRO_UPDATE_SERVER");
    // An unset or empty ZAVRO_UPDATE_SERVER falls back to the default host. Trailing slashes are
    // removed so that appending the base path never doubles one.
    std::string base(host != nullptr && *host != '\0' ? std::string_view(host) : kDefaultHost);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    base += kBasePath;
    return text::fromUtf8(base);
}

Result<UpdateList> fetchUpdateList(WStringView address) {
    const std::string bytes =
        ZTRY(net::fetchToMemory(text::toUtf8(address), kListBufferSize, fetchOptions()));
    return UpdateList::parse(bytes);
}

Result<std::string> fetchSmallFile(WStringView address) {
    return net::fetchToMemory(text::toUtf8(address), kListBufferSize, fetchOptions());
}

Result<std::uint64_t> downloadPackage(WStringView address, const std::filesystem::path& file,
                                      const net::FetchProgress& progress) {
    return net::fetchToFile(text::toUtf8(address), file, fetchOptions(), progress);
}

bool looksLikeIcon(std::string_view bytes) noexcept {
    // A reply counts as an icon only when it is longer than 128 bytes and its first 128 bytes
    // contain no lowercase "html".
    return bytes.size() > kIconHeadSize &&
           bytes.substr(0, kIconHeadSize).find("html") == std::string_view::npos;
}

}  // namespace zavro::installer
