/*
 * Produces the texts shown for file-system items. fileItemText builds each text type as a new
 * string. fileItemTextPointer points into the item's stored data for the types that need no
 * building. copyText moves a built text into a caller's buffer. Items store a name with nameOffset
 * and extOffset, which mark the final component and its dot, and the display forms cut the stored
 * name at these offsets.
 */
#include "FileItemText.h"

#include <algorithm>

#include "FileItems.h"
#include "FileSystemFolder.h"
#include "core/CoreStrings.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Format.h"
#include "support/DateFormat.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

using namespace shell::itemText;

bool isFolder(const FilePidl& item) noexcept {
    return item.attributes & fs::attr::Directory;
}

WStringView finalComponent(const FilePidl& item) noexcept {
    return WStringView(item.name() + item.nameOffset);
}

// Each unit is used while the value stays under 10000, and integer division rounds down. Example:
// 5000000 bytes is 4882K, and 20000000 bytes is 19531K, which is too large, so it becomes 19M.
WString sizeText(std::uint32_t bytes) {
    if (bytes < 1024)
        return text::format(u"%dB", bytes);
    std::uint32_t value = bytes / 1024;
    if (value < 10000)
        return text::format(u"%dK", value);
    value /= 1024;
    if (value < 10000)
        return text::format(u"%dM", value);
    return text::format(u"%dG", value / 1024);
}

// The letters always come in the order A, H, R, S, M.
WString attributeLetters(std::uint32_t attributes) {
    WString letters;
    if (attributes & fs::attr::Archive)
        letters += u'A';
    if (attributes & fs::attr::Hidden)
        letters += u'H';
    if (attributes & fs::attr::ReadOnly)
        letters += u'R';
    if (attributes & fs::attr::System)
        letters += u'S';
    // M is set when the item is in ROM or marked as a ROM module.
    if (attributes & (fs::attr::InRom | pidl::RomModule))
        letters += u'M';
    return letters;
}

// Root items other than network computers show a fixed text instead of their name.
bool isRootWithText(const FilePidl& item) noexcept {
    return (item.kind & pidl::Root) && !(item.kind & pidl::NetworkComputer);
}

WString rootText(const FilePidl& item) {
    return support::loadText((item.kind & pidl::Network) ? strings::MyNetwork : strings::MyDevice);
}

bool isParentItem(const FilePidl& item) noexcept {
    return item.attributes & pidl::ParentItem;
}

}  // namespace

WString fullPathText(const Pidl& anyItem) {
    const auto& item = asFile(anyItem);
    if (item.kind & pidl::FullPath)
        return WString(item.name());
    // An item without a parent gives its stored name alone.
    if (!item.parent)
        return WString(item.name());
    WString path = fullPathOf(*item.parent);
    // A backslash is added only when the parent path lacks a trailing one, so the root "\\" gives
    // "\\name", not "\\\\name".
    if (path.empty() || path.back() != u'\\')
        path.push_back(u'\\');
    return path + item.name();
}

std::optional<WString> fileItemText(const Pidl& anyItem, std::uint32_t type) {
    const auto& item = asFile(anyItem);
    switch (type) {
        case StoredName:
            return WString(item.name());
        case DisplayName:
        case NameWithExtension: {
            if (isRootWithText(item))
                return rootText(item);
            WStringView name = finalComponent(item);
            // DisplayName drops the extension of files whose dot lies in the final component;
            // folders and NameWithExtension keep it. Example: "\\Docs\\a.txt" has nameOffset 6 and
            // extOffset 7, so its display name is "a".
            if (type == DisplayName && !isFolder(item) && item.extOffset > item.nameOffset) {
                name = name.substr(0, item.extOffset - item.nameOffset);
            }
            return WString(name);
        }
        case Size:
            return isFolder(item) ? WString() : sizeText(item.fileSize);
        case DateTime:
            // The ".." item has no date.
            return isParentItem(item) ? WString() : support::formatFileDateTime({item.writeTime});
        case Attributes:
            return attributeLetters(item.attributes);
        case TypeName:
            return WString(item.typeName);
        case Date:
            return isParentItem(item) ? WString() : support::formatFileDate({item.writeTime});
        case ParentPath: {
            const WString path = fullPathText(item);
            const std::size_t slash = path.rfind(u'\\');
            // With no backslash, or only the root's one at 0, the parent is "\\". Example:
            // "\\a.txt" gives "\\".
            return slash == WString::npos || slash == 0 ? WString(u"\\") : path.substr(0, slash);
        }
        case FullPath:
            return fullPathText(item);
        case Extension:
            return item.extOffset != 0 ? WString(item.name() + item.extOffset + 1) : WString();
        default:
            return std::nullopt;
    }
}

// The pointers are valid only as long as the item. DisplayName here keeps the extension, unlike in
// fileItemText.
const char16_t* fileItemTextPointer(const Pidl& anyItem, std::uint32_t type) noexcept {
    const auto& item = asFile(anyItem);
    switch (type) {
        case StoredName:
            return item.name();
        case DisplayName:
        case NameWithExtension:
            return item.name() + item.nameOffset;
        case TypeName:
            return item.typeName;
        case Extension:
            return item.extOffset != 0 ? item.name() + item.extOffset + 1 : u"";
        default:
            return nullptr;
    }
}

const char16_t* copyText(const std::optional<WString>& text, char16_t* buffer,
                         std::uint32_t size) noexcept {
    // With size 0 there is no room even for the terminator, so nothing is written. The answer
    // still tells whether there was a text.
    if (size == 0)
        return text ? buffer : nullptr;
    // At most size-1 characters are copied so the NUL fits, and a missing text leaves an empty
    // string. Example: "hello" into size 4 gives "hel".
    const std::size_t count = text ? std::min<std::size_t>(text->size(), size - 1) : 0;
    if (text)
        std::copy_n(text->begin(), count, buffer);
    buffer[count] = u'\0';
    return text ? buffer : nullptr;
}

}  // namespace zavro::core
