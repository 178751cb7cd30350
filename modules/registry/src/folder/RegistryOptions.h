#pragma once

// The folder's options, HKEY_LOCAL_MACHINE "Software\Zavro\Registry", each 1 unless set. They
// are read where they are used, so the options page and every program see a change at once.
namespace zavro::registryfolders {

struct RegistryOptions {
    bool confirmOverwrite = true;       // "ConfOverwrite"
    bool confirmDelete = true;          // "ConfDelete"
    bool confirmDeleteNonEmpty = true;  // "ConfDeleteNonEmpty"
    bool promptModify = true;           // "PromptModify"
    bool listShowKeys = true;           // "ListShowKeys"
};

[[nodiscard]] RegistryOptions loadOptions();
// Writes all five values; false when the key cannot be written.
bool saveOptions(const RegistryOptions& options);

}  // namespace zavro::registryfolders
