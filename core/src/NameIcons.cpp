/*
 * Gives a name its system icon index and type name. Answers for folders and for a fixed list of
 * common extensions are asked of the shell once and kept in namespace-level caches for the rest of
 * the process. Names with any other extension are asked about on every call.
 */
#include "core/NameIcons.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/fs/Attributes.h"
#include "platform/shell/FileInfo.h"
#include "platform/text/Case.h"

namespace zavro::core {

namespace {

constexpr int kMaxSystemIcon = 1024;
constexpr std::size_t kTypeNameChars = 31;

constexpr std::array<WStringView, 13> kCachedExtensions = {u"2bp", u"bmp", u"gif", u"psw", u"pwi",
                                                           u"htm", u"wav", u"dll", u"exe", u"zip",
                                                           u"gz",  u"rar", u"arj"};

std::optional<NameIcon> g_folder;
std::array<std::optional<NameIcon>, kCachedExtensions.size()> g_extensions;

NameIcon ask(WStringView path, std::uint32_t attributes) {
    const shellinfo::FileInfo info = shellinfo::fileInfo(path, attributes);
    NameIcon icon;
    // A negative index becomes 1, and one above 1024 becomes 0, so the value always fits the
    // 16-bit field.
    icon.icon = static_cast<std::uint16_t>(
        info.iconIndex < 0 ? 1 : (info.iconIndex > kMaxSystemIcon ? 0 : info.iconIndex));
    // Type names are cut to 31 characters.
    icon.typeName = info.typeName.substr(0, kTypeNameChars);
    return icon;
}

}  // namespace

NameIcon resolveNameIcon(WStringView name, std::uint32_t attributes) {
    if (attributes & fs::attr::Directory) {
        if (!g_folder)
            g_folder = ask(u"\\My Documents", fs::attr::Directory);
        return *g_folder;
    }
    const std::size_t dot = name.rfind(u'.');
    // A name without a dot, or ending in one, has an empty extension, which matches no cached
    // entry.
    const WStringView extension = dot == WStringView::npos ? WStringView() : name.substr(dot + 1);
    const auto cached =
        std::find_if(kCachedExtensions.begin(), kCachedExtensions.end(),
                     [&](WStringView known) { return text::equalsNoCase(known, extension); });
    if (cached == kCachedExtensions.end())
        return ask(name, attributes);
    auto& slot = g_extensions[static_cast<std::size_t>(cached - kCachedExtensions.begin())];
    if (!slot) {
        // Every program gets the generic program icon, whatever its own resources hold.
        slot = *cached == u"exe" ? ask(u"\\ZavroNONExist.exe", attributes) : ask(name, attributes);
    }
    return *slot;
}

}  // namespace zavro::core
