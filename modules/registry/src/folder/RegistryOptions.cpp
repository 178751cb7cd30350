/*
 * Reads and writes the folder's five yes/no options as DWORD values under one HKEY_LOCAL_MACHINE
 * key. kFields pairs each value name with a member pointer, so loading and saving walk the same
 * list.
 */
#include "RegistryOptions.h"

#include "platform/registry/Settings.h"

namespace zavro::registryfolders {

namespace {

constexpr WStringView kOptionsKey = u"Software\\Zavro\\Registry";

struct Field {
    const char16_t* name;
    bool RegistryOptions::*member;
};

constexpr Field kFields[] = {
    {u"ConfOverwrite", &RegistryOptions::confirmOverwrite},
    {u"ConfDelete", &RegistryOptions::confirmDelete},
    {u"ConfDeleteNonEmpty", &RegistryOptions::confirmDeleteNonEmpty},
    {u"PromptModify", &RegistryOptions::promptModify},
    {u"ListShowKeys", &RegistryOptions::listShowKeys},
};

}  // namespace

RegistryOptions loadOptions() {
    RegistryOptions options;
    auto key = registry::openKey(registry::RootKey::LocalMachine, kOptionsKey);
    // Without the key, every option keeps its default of true.
    if (!key)
        return options;
    for (const Field& field : kFields)
        options.*field.member = registry::readDword(*key, field.name).value_or(1) != 0;
    return options;
}

bool saveOptions(const RegistryOptions& options) {
    auto created = registry::createKey(registry::RootKey::LocalMachine, kOptionsKey);
    if (!created)
        return false;
    bool written = true;
    for (const Field& field : kFields)
        written = registry::writeDword(created->key, field.name, options.*field.member ? 1 : 0).ok() &&
                  written;
    return written;
}

}  // namespace zavro::registryfolders
