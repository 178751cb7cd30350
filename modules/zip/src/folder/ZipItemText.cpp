// The texts of zip items by text type.

#include <algorithm>
#include <optional>

#include "ZipFolderHandler.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Format.h"
#include "support/DateFormat.h"

namespace zavro::zip {

namespace {

using namespace shell::itemText;

bool isFolder(const ZipItem& item) noexcept {
    return item.attributes & fs::attr::Directory;
}

const char16_t* extensionPointer(const ZipItem& item) noexcept {
    // The position marks the dot itself, so +1 starts after it; 0 means no extension and gives an
    // empty string.
    return item.extensionPosition != 0 ? item.name() + item.extensionPosition + 1 : u"";
}

WString fullPathText(const ZipItem& item) {
    // Full-path items and items without a parent already hold the whole text. Other items join the
    // parent's full path and their own name with exactly one "\".
    if ((item.kind & pidl::FullPath) || !item.parent)
        return WString(item.name());
    WString path = fullPathOf(*item.parent);
    if (path.empty() || path.back() != u'\\')
        path.push_back(u'\\');
    return path + item.name();
}

std::optional<WString> textOf(const ZipItem& item, std::uint32_t type) {
    switch (type) {
        case StoredName:
            return WString(item.name());
        case DisplayName: {
            WStringView name(item.name() + item.namePosition);
            // For "a\b\c.txt" (name at 4, dot at 5) the display name is "c". Folders keep any dot
            // as part of their name.
            if (!isFolder(item) && item.extensionPosition > item.namePosition)
                name = name.substr(0, item.extensionPosition - item.namePosition);
            return WString(name);
        }
        case NameWithExtension:
            return WString(item.name() + item.namePosition);
        case Size:
            if (isFolder(item))
                return WString();
            // Whole kilobytes, rounded down but never below 1: 500 bytes shows 1K, and 3000 bytes
            // shows 2K.
            return text::format(u"%dK", static_cast<unsigned long long>(
                                            std::max<std::uint64_t>(item.uncompressedSize / 1024, 1)));
        case DateTime:
            // The ".." item has no time of its own, so both date texts stay empty for it.
            return isParentEntry(item) ? WString()
                                       : support::formatFileDateTime({item.entryTime});
        case Date:
            return isParentEntry(item) ? WString() : support::formatFileDate({item.entryTime});
        case ParentPath:
            return fs::parentPath(fullPathText(item));
        case FullPath:
            return fullPathText(item);
        case Extension:
            return WString(extensionPointer(item));
        default:
            return WString();
    }
}

}  // namespace

const char16_t* ZipFolderHandler::GetItemText(const Pidl* anyItem, std::uint32_t type,
                                              char16_t* buffer, std::uint32_t size) noexcept {
    if (!anyItem)
        return nullptr;
    const ZipItem& item = asZip(*anyItem);
    // Only the low byte selects the text type; the higher bits are ignored.
    type &= 0xFF;
    // Without a buffer, only texts that already lie inside the item can be returned, as pointers
    // into its name. Every other type gives null.
    if (!buffer) {
        switch (type) {
            case StoredName:
                return item.name();
            case DisplayName:
            case NameWithExtension:
                return item.name() + item.namePosition;
            case Extension:
                return extensionPointer(item);
            default:
                return nullptr;
        }
    }
    // A zero-size buffer cannot even hold the terminator.
    if (size == 0)
        return nullptr;
    const std::optional<WString> text = textOf(item, type);
    // Longer texts are cut to size - 1 characters so that the terminator always fits.
    const std::size_t count = std::min<std::size_t>(text->size(), size - 1);
    std::copy_n(text->begin(), count, buffer);
    buffer[count] = u'\0';
    return buffer;
}

}  // namespace zavro::zip
