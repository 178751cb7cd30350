/*
 * Supplies the text the shell asks of a registry item and the order two items sort in. GetItemText
 * picks a string by text type, builds it with shownName, typeName, fullPathOf or valueText, and
 * copies it into the caller's buffer, cut to fit. Without a buffer it can only return a pointer to
 * a name stored inside the item. CompareItems settles the parent entry, then keys against values,
 * then the unnamed value, before comparing the chosen column's text without regard to case. Both
 * entry points are noexcept, so an exception while building text becomes nullptr or 0.
 */
#include <algorithm>

#include "RegistryColumns.h"
#include "RegistryFolder.h"
#include "RegistryResources.h"
#include "platform/text/Case.h"
#include "registry/ValueText.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

// The name the list shows: "(Default)" for the unnamed value, the root's own title.
WString shownName(const RegistryItem& item) {
    // The root shows a loaded title rather than its stored name.
    if (kindOf(item) == kind::Root)
        return support::loadText(ids::MyRegistry);
    if (isDefaultValue(item))
        return WString(kDefaultName);
    // A FullPath item stores a whole path as its name. A value shows only its value name, and a
    // key shows its last component: "HKCU\Software\X" gives "X", and a path with no backslash is
    // shown whole.
    if (item.kind & pidl::FullPath) {
        const WStringView path = nameOf(item);
        if (kindOf(item) == kind::Value)
            return WString(valueNameOf(item));
        const std::size_t slash = path.rfind(u'\\');
        return WString(slash == WStringView::npos ? path : path.substr(slash + 1));
    }
    return WString(nameOf(item));
}

const char16_t* copyOut(WStringView text, char16_t* buffer, std::uint32_t size) noexcept {
    // Keeps one slot for the terminator, so size must be at least 1; callers return earlier when
    // size is 0. For example, "Software" with size 5 copies "Soft" and then NUL.
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return buffer;
}

// -1 when only a leads, 1 when only b does, 0 when both or neither.
int leads(bool a, bool b) noexcept {
    // For example, leads(true, false) is -1, so the item for which the test holds sorts first.
    return a == b ? 0 : (a ? -1 : 1);
}

}  // namespace

WString valueText(const RegistryItem& item, std::size_t bufferChars) {
    if (item.dataLength == 0)
        return isDefaultValue(item) ? support::loadText(ids::ValueNotSet) : WString();
    return displayedData(item.valueType, dataOf(item), bufferChars);
}

const char16_t* RegistryFolder::GetItemText(const Pidl* pidl, std::uint32_t type,
                                            char16_t* buffer, std::uint32_t size) noexcept {
    if (!pidl || !isRegistryItem(*pidl))
        return nullptr;
    const RegistryItem& item = asRegistry(*pidl);
    const bool value = kindOf(item) == kind::Value;
    // Without a buffer, only a name kept in the item itself can be pointed at.
    if (!buffer || size == 0) {
        const bool plainName = type == shell::itemText::StoredName ||
                               type == shell::itemText::DisplayName ||
                               type == shell::itemText::NameWithExtension;
        // The root's name and FullPath names need building, so a buffer is required for them.
        if (!plainName || kindOf(item) == kind::Root || (item.kind & pidl::FullPath))
            return nullptr;
        // The pointer refers into the pidl or to kDefaultName, so it stays valid only as long as
        // they do.
        return isDefaultValue(item) ? kDefaultName.data() : item.name();
    }
    // Building a WString can throw, and the function is noexcept.
    try {
        switch (type) {
            case shell::itemText::StoredName:
                // The root's own name ("\\") is what paths in the registry's tree start with.
                return copyOut(kindOf(item) == kind::Root ? nameOf(item) : shownName(item),
                               buffer, size);
            case shell::itemText::DisplayName:
            case shell::itemText::NameWithExtension:
                return copyOut(shownName(item), buffer, size);
            case shell::itemText::TypeName:
                // Keys have no type column and get nullptr.
                return value ? copyOut(typeName(item.valueType), buffer, size) : nullptr;
            case shell::itemText::FullPath:
                return copyOut(fullPathOf(item), buffer, size);
            case kValueText:
                return value ? copyOut(valueText(item, size), buffer, size) : nullptr;
            default:
                return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}

int RegistryFolder::CompareItems(std::uint32_t columnAndFlags, const Pidl* a,
                                 const Pidl* b) noexcept {
    // An invalid pair compares as equal.
    if (!a || !b || !isRegistryItem(*a) || !isRegistryItem(*b))
        return 0;
    // Each of the three leading tiers is multiplied by this, so its sign is kept under kAscending
    // and flipped otherwise.
    const int direction = (columnAndFlags & shell::kAscending) ? 1 : -1;
    const RegistryItem& x = asRegistry(*a);
    const RegistryItem& y = asRegistry(*b);
    if (const int parent = leads(isParentEntry(x), isParentEntry(y)))
        return parent * direction;
    const bool xValue = kindOf(x) == kind::Value;
    const bool yValue = kindOf(y) == kind::Value;
    // Keys sort before values.
    if (const int keys = leads(!xValue, !yValue))
        return keys * direction;
    if (const int unnamed = leads(isDefaultValue(x), isDefaultValue(y)))
        return unnamed * direction;
    // The low byte holds the column; the higher bits carry flags such as kAscending.
    const std::uint32_t column = columnAndFlags & 0xFF;
    try {
        // By this point both items are of the same kind, because the key/value tier has already
        // returned otherwise; testing x alone is therefore enough.
        if (xValue && column == shell::itemText::TypeName)
            return text::compareNoCase(typeName(x.valueType), typeName(y.valueType));
        if (xValue && column == kValueText) {
            // Both sides are rendered with the same 260-character allowance, so they are formed
            // alike.
            constexpr std::size_t kShown = 260;
            return text::compareNoCase(valueText(x, kShown), valueText(y, kShown));
        }
        // Keys always compare by name. Values compare by name only for the name and path columns,
        // and any other column gives 0.
        const bool byName = !xValue || column == shell::itemText::StoredName ||
                            column == shell::itemText::DisplayName ||
                            column == shell::itemText::NameWithExtension ||
                            column == shell::itemText::FullPath;
        return byName ? text::compareNoCase(shownName(x), shownName(y)) : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace zavro::registryfolders
