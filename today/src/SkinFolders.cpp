/*
 * Maps device paths to host paths through the current mount table and answers where skins are,
 * which of a skin's two folders a screen gets, and which skin names exist. Every existence check
 * goes through hostPathOf, so a device path that does not resolve counts as missing rather than as
 * an error. The filesystem calls take error codes, so a failing query yields false or an empty
 * listing instead of throwing.
 */
#include "SkinFolders.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::today {

namespace {

constexpr WStringView kVariantSuffix = u"VGA";

// False both when the path does not resolve and when the host entry is missing or not a directory;
// the error code keeps is_directory from throwing.
bool isFolder(WStringView devicePath) {
    const auto host = hostPathOf(devicePath);
    std::error_code error;
    return host && std::filesystem::is_directory(*host, error);
}

// An empty path becomes "\\", the device's root.
WString withSlash(WString path) {
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    return path;
}

}  // namespace

std::optional<std::filesystem::path> hostPathOf(WStringView devicePath) {
    // A path the mount table cannot place gives nothing, and every caller then treats the file or
    // folder as absent.
    auto location = fs::MountTable::current()->resolve(devicePath);
    if (!location)
        return std::nullopt;
    return location->hostPath;
}

std::optional<std::string> readDeviceFile(WStringView devicePath) {
    const auto host = hostPathOf(devicePath);
    if (!host)
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads the whole file as raw bytes with no text translation, so Skin::parse sees the skin's
    // own line ends.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

WString skinsFolder() {
    const auto stored = registry::readString(registry::RootKey::LocalMachine,
                                             u"Software\\Apps\\Zavro Today Plugin", u"InstallDir");
    // A stored "InstallDir" is used even when its skins folder is missing. Only the default folder
    // has to exist before it is chosen over "\\Windows\\TodaySkins\\".
    const WString folder = withSlash(stored.value_or(u"\\Program Files\\Zavro")) + u"TodaySkins\\";
    if (stored || isFolder(folder))
        return folder;
    return u"\\Windows\\TodaySkins\\";
}

bool highResolution(ui::Size screen) noexcept {
    // The short side decides: 480x640 in either orientation is high resolution, 240x320 is not.
    return std::min(screen.cx, screen.cy) >= 480;
}

std::optional<WString> skinFolder(WStringView skinsFolder, WStringView skin, ui::Size screen) {
    // The same rules as skinImageName, so a skin name from the settings cannot point outside the
    // skins folder.
    if (skin.empty() || skin.find_first_of(u"\\/:") != WStringView::npos || skin == u"." ||
        skin == u"..")
        return std::nullopt;
    const WString plain = withSlash(WString(skinsFolder)) + WString(skin);
    const WString variant = plain + WString(kVariantSuffix);
    // The preferred folder first, the other one when only it came with the skin.
    const WString* order[] = {&plain, &variant};
    // Example: on a 480x640 screen, skin "Blue" first tries "...\\BlueVGA" and then "...\\Blue";
    // on 240x320 the order is reversed.
    if (highResolution(screen))
        std::swap(order[0], order[1]);
    for (const WString* folder : order) {
        if (isFolder(*folder))
            return *folder + u'\\';
    }
    return std::nullopt;
}

std::vector<WString> skinNames(WStringView skinsFolder) {
    std::vector<WString> names;
    const auto host = hostPathOf(skinsFolder);
    std::error_code error;
    if (!host)
        return names;
    // With the error-code constructor, a folder that cannot be opened gives an empty listing
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(*host, error)) {
        if (!entry.is_directory(error))
            continue;
        WString name = text::fromUtf8(entry.path().filename().string());
        // The name must be longer than the suffix, so a folder named just "VGA" is listed as
        // "VGA". "BlueVGA" and "bluevga" both become "Blue"/"blue".
        if (name.size() > kVariantSuffix.size() &&
            text::equalsNoCase(WStringView(name).substr(name.size() - kVariantSuffix.size()),
                               kVariantSuffix))
            name.resize(name.size() - kVariantSuffix.size());
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(),
              [](const WString& a, const WString& b) { return text::compareNoCase(a, b) < 0; });
    // unique only merges neighbours, which is why the sort runs first; "Blue", "blue" and the
    // stripped "BlueVGA" end as a single entry.
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const WString& a, const WString& b) { return text::equalsNoCase(a, b); }),
        names.end());
    return names;
}

}  // namespace zavro::today
