/*
 * Looks up a module's library name in its local-machine registration, treating a missing or empty
 * value as absent.
 */
#include "ModuleRegistry.h"

#include "platform/registry/Settings.h"

namespace zavro::core {

std::optional<WString> registeredLibrary(WStringView registration) {
    const WString key = WString(kModulesKey) + u"\\" + WString(registration);
    auto library = registry::readString(registry::RootKey::LocalMachine, key, u"Library");
    if (!library || library->empty())
        return std::nullopt;
    return library;
}

}  // namespace zavro::core
