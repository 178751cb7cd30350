/*
 * Orders file-system items for sorted views. compareFileItems puts the ".." item first, then
 * folders before files, then compares by the column held in the low 8 bits. Ties fall back to the
 * final name, except for column 9. Every comparison is brought to -1, 0 or 1. The ascending flag
 * only flips the sign used for ".." and folders, so they lead in both directions.
 */
#include "FileItemOrder.h"

#include "FileItems.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"

namespace zavro::core {

namespace {

// Only the attribute bits in this mask take part in the attribute column's order; other bits are
// ignored.
constexpr std::uint32_t kOrderedAttributes = 0x2067;

// Brings any comparison result, such as compareNoCase's, down to -1, 0 or 1.
int sign(int value) noexcept {
    return (value > 0) - (value < 0);
}

template <class T>
int compareValues(T a, T b) noexcept {
    return (a > b) - (a < b);
}

WStringView nameOf(const FilePidl& item) noexcept {
    return WStringView(item.name() + item.nameOffset);
}

// extOffset indexes the dot, so +1 skips it; 0 means no extension.
WStringView extensionOf(const FilePidl& item) noexcept {
    return item.extOffset != 0 ? WStringView(item.name() + item.extOffset + 1) : WStringView();
}

int compareNames(const FilePidl& a, const FilePidl& b) noexcept {
    return sign(text::compareNoCase(nameOf(a), nameOf(b)));
}

bool isFolder(const FilePidl& item) noexcept {
    return item.attributes & fs::attr::Directory;
}
bool isParent(const FilePidl& item) noexcept {
    return item.attributes & pidl::ParentItem;
}

// Columns not listed compare equal here, which leaves the order to the name fallback in
// compareFileItems.
int compareFiles(int column, const FilePidl& a, const FilePidl& b) noexcept {
    switch (column) {
        case 1:
        case 2:
        case 7:
        case 16:
            return compareNames(a, b);
        case 3:
            return compareValues(a.fileSize, b.fileSize);
        case 4:
        case 8:
            return compareValues(a.writeTime, b.writeTime);
        case 5:
            return compareValues(a.attributes & kOrderedAttributes,
                                 b.attributes & kOrderedAttributes);
        case 6: {
            const WStringView ea = extensionOf(a), eb = extensionOf(b);
            // Files without an extension come before those with one; two without one compare by
            // name.
            if (ea.empty() != eb.empty())
                return ea.empty() ? -1 : 1;
            if (ea.empty())
                return compareNames(a, b);
            return sign(text::compareNoCase(ea, eb));
        }
        case 9:
            // Column 9 compares the whole stored name rather than the final component from
            // nameOffset.
            return sign(text::compareNoCase(a.name(), b.name()));
        default:
            return 0;
    }
}

}  // namespace

int compareFileItems(std::uint32_t columnAndFlags, const Pidl& anyA, const Pidl& anyB) noexcept {
    const auto& a = asFile(anyA);
    const auto& b = asFile(anyB);
    const int column = static_cast<int>(columnAndFlags & 0xFF);
    // Example: with the ascending flag, first is -1, so an item a that is ".." returns -1 and
    // sorts before b.
    const int first = (columnAndFlags & shell::kAscending) ? -1 : 1;
    // The caller reverses results for descending order, so ".." and folders come first either way.
    if (isParent(a))
        return first;
    if (isParent(b))
        return -first;
    if (isFolder(a) != isFolder(b))
        return isFolder(a) ? first : -first;
    int result;
    // Folders compare by write time for columns 4 and 8 and by name for every other column, since
    // their sizes and extensions are not compared.
    if (isFolder(a)) {
        result = column == 4 || column == 8 ? compareValues(a.writeTime, b.writeTime)
                                            : compareNames(a, b);
    } else {
        result = compareFiles(column, a, b);
        // Column 9 returns its result directly, without the name tiebreak.
        if (column == 9)
            return result;
    }
    return result != 0 ? result : compareNames(a, b);
}

}  // namespace zavro::core
