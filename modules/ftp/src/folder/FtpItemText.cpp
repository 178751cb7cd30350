/*
 * Builds the text the shell shows for each FTP item column, and orders items for sorting.
 * GetItemText produces one text type per call and writes it into the caller's buffer through
 * copyOut, which cuts the text to the buffer's size. When no buffer is given, it returns a pointer
 * into the item's own name, but only for the two plain-name types. CompareItems puts ".." first,
 * then folders before files, then compares the chosen column, and finally compares own names
 * without case. Only the first two stages follow the ascending flag.
 */
#include <algorithm>

#include "FtpFolder.h"
#include "FtpResources.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "support/DateFormat.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace t = shell::itemText;

// Copies at most size-1 characters and always ends the buffer with a zero, so size must be at
// least 1, which GetItemText checks first; "report.txt" into size 8 gives "report." and the zero.
const char16_t* copyOut(WStringView text, char16_t* buffer, std::uint32_t size) noexcept {
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return buffer;
}

// The extension without its dot, and only for files that have one: for "notes.txt" extOffset is 5,
// so the text after index 5, "txt", is returned.
WStringView extensionOf(const FtpItem& item) noexcept {
    if (kindOf(item) != kind::File || item.extOffset == 0)
        return {};
    return nameOf(item).substr(item.extOffset + 1);
}

// The root shows a resource text; other items show their own name, and a file with an extension
// loses the dot and extension unless withExtension is set: "notes.txt" gives substr(0, 9-3-1),
// "notes".
WString shownName(const FtpItem& item, bool withExtension) {
    if (kindOf(item) == kind::Root)
        return support::loadText(ids::MyFtp);
    const WStringView own = ownNameOf(item);
    if (withExtension || kindOf(item) != kind::File || item.extOffset == 0)
        return WString(own);
    return WString(own.substr(0, own.size() - extensionOf(item).size() - 1));
}

// -1 when only a leads, 1 when only b does, 0 when both or neither.
int leads(bool a, bool b) noexcept {
    // For example leads(true, false) is -1 and leads(false, true) is 1.
    return a == b ? 0 : (a ? -1 : 1);
}

template <class T>
int compareValues(T a, T b) noexcept {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// With a buffer every type is copied into it; anything thrown while building a text becomes a null
// result.
const char16_t* FtpFolder::GetItemText(const Pidl* pidl, std::uint32_t type, char16_t* buffer,
                                       std::uint32_t size) noexcept {
    if (!pidl || !isFtpItem(*pidl))
        return nullptr;
    const FtpItem& item = asFtp(*pidl);
    if (!buffer || size == 0) {
        const bool plainName = type == t::StoredName || type == t::NameWithExtension;
        if (!plainName || kindOf(item) == kind::Root)
            return nullptr;
        // The pointer lives as long as the item; a full-path item skips to its own name at
        // nameOffset, and no extension is cut off here.
        return item.name() + ((item.kind & pidl::FullPath) ? item.nameOffset : 0);
    }
    try {
        // ".." has no date, so both date types show an empty text for it.
        const bool parent = isParentEntry(item);
        switch (type) {
            case t::StoredName:
                return copyOut(kindOf(item) == kind::Root ? nameOf(item) : ownNameOf(item), buffer,
                               size);
            case t::DisplayName:
                return copyOut(shownName(item, false), buffer, size);
            case t::NameWithExtension:
                return copyOut(shownName(item, true), buffer, size);
            case t::Size:
                if (kindOf(item) != kind::File)
                    return copyOut(u"", buffer, size);
                // Whole kilobytes, rounded down but never below 1: 500 and 1500 bytes both show
                // "1K", 3072 shows "3K"; non-files show nothing.
                return copyOut(
                    text::format(u"%dK", std::max<std::uint64_t>(item.fileSize / 1024, 1)), buffer,
                    size);
            case t::DateTime:
                return copyOut(parent ? WString() : support::formatFileDate({item.writeTime}),
                               buffer, size);
            case t::Date:
                return copyOut(parent ? WString() : support::formatFileDateTime({item.writeTime}),
                               buffer, size);
            case t::Attributes: {
                WString letters;
                // One letter per set bit, always in the order A, H, R, S.
                for (const auto& [bit, letter] :
                     {std::pair{0x20u, u'A'}, {0x2u, u'H'}, {0x1u, u'R'}, {0x4u, u'S'}}) {
                    if (item.attributes & bit)
                        letters += letter;
                }
                return copyOut(letters, buffer, size);
            }
            case t::TypeName:
                // A resolved type name wins; a file without one shows the unknown-type text, and
                // other items give null.
                if (item.typeName[0] != u'\0')
                    return copyOut(item.typeName, buffer, size);
                return kindOf(item) == kind::File
                           ? copyOut(support::loadText(ids::UnknownType), buffer, size)
                           : nullptr;
            case t::ParentPath: {
                // Everything before the last "\": "Site\pub\a.txt" gives "Site\pub", while a path
                // with no "\" (a location, or the root's "") gives "\".
                const WString path = fullPathOf(item);
                const std::size_t slash = path.rfind(u'\\');
                return copyOut(slash == WString::npos ? WString(u"\\") : path.substr(0, slash),
                               buffer, size);
            }
            case t::FullPath:
                return copyOut(fullPathOf(item), buffer, size);
            case t::Extension:
                return copyOut(extensionOf(item), buffer, size);
            default:
                return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}

int FtpFolder::CompareItems(std::uint32_t columnAndFlags, const Pidl* a, const Pidl* b) noexcept {
    if (!a || !b || !isFtpItem(*a) || !isFtpItem(*b))
        return 0;
    const int direction = (columnAndFlags & shell::kAscending) ? 1 : -1;
    const FtpItem& x = asFtp(*a);
    const FtpItem& y = asFtp(*b);
    // ".." sorts ahead of everything in ascending order and behind everything in descending order.
    if (const int parent = leads(isParentEntry(x), isParentEntry(y)))
        return parent * direction;
    const bool xFile = kindOf(x) == kind::File;
    const bool yFile = kindOf(y) == kind::File;
    // Anything that is not a file, locations included, counts as a folder here.
    if (const int folders = leads(!xFile, !yFile))
        return folders * direction;
    const std::uint32_t column = columnAndFlags & 0xFF;
    // These columns compare as equal without even looking at the names.
    if (column == 0 || (column >= 10 && column <= 15) || column >= 17)
        return 0;
    int result = 0;
    // Size, attributes and type are compared only when x is a file; mixed kinds were settled
    // above, so y is then a file too.
    if (column == t::DateTime || column == t::Date)
        result = compareValues(x.writeTime, y.writeTime);
    else if (xFile && column == t::Size)
        result = compareValues(x.fileSize, y.fileSize);
    else if (xFile && column == t::Attributes)
        result = compareValues(x.attributes & 0x2067, y.attributes & 0x2067);
    else if (xFile && column == t::TypeName)
        result = text::compareNoCase(extensionOf(x), extensionOf(y));
    // Ties, and columns without their own comparison, fall back to the own names compared without
    // case.
    return result != 0 ? result : text::compareNoCase(ownNameOf(x), ownNameOf(y));
}

}  // namespace zavro::ftpsites
