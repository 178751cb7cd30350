/*
 * Converts root keys to and from their names.
 */
#include "platform/registry/ValueTypes.h"

#include "platform/text/Case.h"

namespace zavro::registry {

namespace {

constexpr WStringView kRootNames[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                      u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

}  // namespace

WStringView rootKeyName(RootKey root) noexcept {
    // Indexes the table by the enum's value, so root must be one of the four table positions.
    return kRootNames[static_cast<int>(root)];
}

std::optional<RootKey> rootKeyFromName(WStringView name) noexcept {
    for (const RootKey root : kRootKeys) {
        // Matching ignores case, so "hkey_users" finds HKEY_USERS; an unknown name gives nullopt.
        if (text::equalsNoCase(name, rootKeyName(root)))
            return root;
    }
    return std::nullopt;
}

}  // namespace zavro::registry
