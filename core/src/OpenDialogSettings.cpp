/*
 * Loads and saves the open dialog's view settings as DWORD values under one LocalMachine registry
 * key. Both functions walk kFields, which pairs value names with pointers to the struct's members,
 * so a new setting needs only a table entry. "ShowAllFolders" stays outside the table because it
 * is read and written only when withAllFolders is set.
 */
#include "OpenDialogSettings.h"

#include "platform/registry/Settings.h"

namespace zavro::core {

namespace {

constexpr WStringView kKey = u"Software\\ZAVRO\\Shell\\OpenDlg";

struct Field {
    WStringView name;
    std::uint32_t OpenDialogSettings::*value;
};
constexpr Field kFields[] = {
    {u"HideHeader", &OpenDialogSettings::hideHeader},
    {u"ShowFolder", &OpenDialogSettings::showFolders},
    {u"SmallFont", &OpenDialogSettings::smallFont},
    {u"SortColumn", &OpenDialogSettings::sortColumn},
    {u"ShowHiddenFiles", &OpenDialogSettings::showHiddenFiles},
    {u"ShowFileExt", &OpenDialogSettings::showFileExt},
    {u"ColumnStyle", &OpenDialogSettings::columnStyle},
};
constexpr Field kAllFolders{u"ShowAllFolders", &OpenDialogSettings::showAllFolders};

}  // namespace

OpenDialogSettings OpenDialogSettings::load(bool withAllFolders) {
    OpenDialogSettings settings;
    const auto key = registry::openKey(registry::RootKey::LocalMachine, kKey);
    // A missing key returns all defaults; below, a missing value leaves only that member at its
    // default.
    if (!key)
        return settings;
    for (const Field& field : kFields)
        if (const auto value = registry::readDword(*key, field.name))
            settings.*field.value = *value;
    if (withAllFolders)
        if (const auto value = registry::readDword(*key, kAllFolders.name))
            settings.showAllFolders = *value;
    return settings;
}

void OpenDialogSettings::save(bool withAllFolders) const {
    const auto created = registry::createKey(registry::RootKey::LocalMachine, kKey);
    // If the key cannot be created or opened nothing is saved; individual write failures are
    // ignored too.
    if (!created)
        return;
    const registry::Key& key = created->key;
    for (const Field& field : kFields)
        (void)registry::writeDword(key, field.name, this->*field.value);
    if (withAllFolders)
        (void)registry::writeDword(key, kAllFolders.name, showAllFolders);
}

}  // namespace zavro::core
