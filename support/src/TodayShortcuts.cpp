/*
 * Adds a path as a string value under the HomePanel shortcuts key, named by the lowest free
 * four-digit number from 0000 to 9999. It then signals the panel's named update event, and only
 * after a successful write.
 */
#include "support/TodayShortcuts.h"

#include "platform/registry/Settings.h"
#include "platform/sys/NamedEvent.h"
#include "platform/text/Format.h"

namespace zavro::support {

bool addTodayShortcut(WStringView path) {
    auto created = registry::createKey(registry::RootKey::LocalMachine,
                                       u"Software\\Zavro\\HomePanel\\Shortcuts");
    if (!created)
        return false;
    const registry::Key& shortcuts = created->key;
    for (int number = 0; number <= 9999; ++number) {
        const WString name = text::format(u"%04d", number);
        // Any result other than not-found, including other read errors, treats the number as
        // taken.
        if (shortcuts.queryValue(name).error() != err::FileNotFound)
            continue;
        if (!registry::writeString(shortcuts, name, path))
            return false;
        sys::signalNamedEvent(u"HomePanel_UpdateEvent");
        return true;
    }
    // All 10000 names are already in use.
    return false;
}

}  // namespace zavro::support
