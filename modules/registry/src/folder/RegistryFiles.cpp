/*
 * Exports selected keys to a .reg file and imports a .reg file into the registry, choosing the
 * file through the open or save dialog. Export turns the selection into root and path pairs and
 * runs RegExporter on the current store, polling a CancelWindow for a stop. Import runs
 * RegImporter under a wait cursor. Failures are shown in a message box, and a successful import is
 * reported too. The chosen device path is converted with hostPathOf before either runs.
 */
#include "RegistryFiles.h"

#include <array>
#include <vector>

#include "CancelWindow.h"
#include "RegistryItem.h"
#include "RegistryResources.h"
#include "core/FileDialogs.h"
#include "platform/fs/HostPaths.h"
#include "platform/registry/Store.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "registry/RegExporter.h"
#include "registry/RegImporter.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

constexpr std::size_t kPathChars = 260;

// "Registry Files (*.reg)", "*.reg": the dialogs' one file type.
WString regFilter() {
    // The filter is a description and a pattern, each ended by a null, with one more null closing
    // the list: text, "*.reg", then an empty entry.
    WString filter = support::loadText(ids::RegFilesFilter);
    filter += u'\0';
    filter += u"*.reg";
    filter += u'\0';
    filter += u'\0';
    return filter;
}

// The device path the user chose in the open or save dialog, or nothing.
std::optional<WString> chooseFile(ui::WindowHandle owner, bool save) {
    const WString filter = regFilter();
    // The buffer starts zeroed, so a first character still 0 means no name was chosen.
    std::array<char16_t, kPathChars> file{};
    ZOpenFileName record;
    record.owner = owner;
    record.filter = filter.c_str();
    record.file = file.data();
    record.maxFile = static_cast<std::uint32_t>(file.size());
    record.defaultExtension = u"reg";
    if (save)
        record.flags = core::fileDialog::flag::OverwritePrompt;
    const int chosen = save ? ZShellGetSaveFileName(&record) : ZShellGetOpenFileName(&record);
    // Only a result of 1 with a non-empty name counts as a choice.
    if (chosen != 1 || file[0] == 0)
        return std::nullopt;
    return WString(file.data());
}

// The keys of a selection, in its order.
std::vector<ExportKey> keysOf(std::span<Pidl* const> items) {
    std::vector<ExportKey> keys;
    for (const Pidl* item : items) {
        if (!item || !isRegistryItem(*item) || isParentEntry(*item))
            continue;
        const RegistryItem& entry = asRegistry(*item);
        switch (kindOf(entry)) {
            case kind::Root:
                // The root stands for every root key, each exported whole with an empty path.
                for (const registry::RootKey root : registry::kRootKeys)
                    keys.push_back({root, {}});
                break;
            case kind::RootKey:
            case kind::Key:
                // A key whose path cannot be got is left out.
                if (auto path = keyPathOf(entry))
                    keys.push_back({rootOf(entry), std::move(*path)});
                break;
            default:
                break;
        }
    }
    return keys;
}

void showFailure(ui::WindowHandle owner, const RegFileStatus& status, std::uint32_t caption) {
    ui::messageBox(owner, regFileText(status), support::loadText(caption),
                   ui::mb::Ok | ui::mb::IconHand | ui::mb::Topmost);
}

}  // namespace

bool exportSelection(ui::WindowHandle owner, std::span<Pidl* const> items) {
    const std::vector<ExportKey> keys = keysOf(items);
    // A selection with no keys returns before any file dialog is shown.
    if (keys.empty())
        return false;
    const auto file = chooseFile(owner, true);
    if (!file)
        return false;
    auto store = registry::Store::current();
    // Without a current store the status stays this preset failure, which is then shown.
    RegFileStatus status = RegFileStatus::failure(ids::UnknownExportError);
    if (store) {
        // The cancel window lives only for the export, so the owner is enabled again before any
        // failure message appears.
        CancelWindow exporting(owner, ids::dialog::Exporting);
        status = RegExporter(**store, [&] { return exporting.cancelled(); })
                     .exportKeys(keys, fs::hostPathOf(*file));
    }
    // A cancelled export shows no message and reports false.
    if (status.cancelled)
        return false;
    if (!status.ok()) {
        showFailure(owner, status, ids::ExportCaption);
        return false;
    }
    return true;
}

bool importWithDialog(ui::WindowHandle owner) {
    const auto file = chooseFile(owner, false);
    return file && importAndReport(owner, *file);
}

bool importAndReport(ui::WindowHandle owner, WStringView devicePath) {
    // Without a current store this open error is what the user sees.
    RegFileStatus status = RegFileStatus::failure(ids::OpenRegFileError);
    if (auto store = registry::Store::current()) {
        const ui::WaitCursor wait;
        status = RegImporter(**store).importFile(fs::hostPathOf(devicePath));
    }
    if (!status.ok()) {
        showFailure(owner, status, ids::ErrorTitle);
        return false;
    }
    // Success is reported in its own topmost message box.
    ui::messageBox(owner, support::loadText(ids::ImportDone), support::loadText(ids::ImportCaption),
                   ui::mb::Ok | ui::mb::IconAsterisk | ui::mb::Topmost);
    return true;
}

}  // namespace zavro::registryfolders
