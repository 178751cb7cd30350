/*
 * Implements the exported shell calls that build file items for a path or a special folder, unload
 * the module and empty the recycle bin. Special ids go through specialItem, which wraps
 * makeFileItem and marks the recycle bin's item. The exports return 0 on success and -1 on
 * failure, except that emptying the bin returns 1.
 */
#include "ArchiveModule.h"
#include "FileItems.h"
#include "FileSystemFolder.h"
#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/registry/Settings.h"
#include "platform/sys/SystemStatus.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace {

using namespace zavro;
using namespace zavro::core;

// A longer bin name is cut to this length before it becomes the item's path, so a 70-character
// text keeps its first 63.
constexpr std::size_t kMaxRecycleName = 63;

// The redirector registered as a file-system root shows the network through the file system.
bool redirectorIsRoot() {
    return registry::readDword(registry::RootKey::LocalMachine, u"Comm\\Redir", u"RegisterFSRoot")
               .value_or(0) != 0;
}

// Returns null for an unknown id, for a network folder that is not shown, or when item creation
// fails; otherwise the caller receives the new item.
Pidl* specialItem(ZWindowHandle owner, int id) {
    switch (id) {
        case special::DeviceRoot:
            return makeFileItem({u"\\", nullptr, nullptr, true, false});
        case special::RecycleBin: {
            // A dialog asking for the bin (a file dialog's tree) does not wait for a trim.
            if (ui::getClassName(owner) != ui::kDialogClass)
                recycle::trimAll();
            // The bin's path is a backslash followed by the localised name.
            WString name = support::loadText(strings::RecycleBin);
            if (name.size() > kMaxRecycleName)
                name.resize(kMaxRecycleName);
            FilePidl* item = makeFileItem({u"\\" + name, nullptr, nullptr, true, false});
            if (!item)
                return nullptr;
            // Replaces the attributes that makeFileItem set, so the item reads as a directory
            // carrying the recycle marker.
            item->attributes = pidl::RecycleItem | fs::attr::Directory;
            item->iconIndex = pidl::icon::RecycleBin;
            item->kind |= pidl::RecycleBinRoot;
            return item;
        }
        case special::NetworkFolder:
            // Early platforms get no network item, and neither does a redirector registered as a
            // root, which already shows the network through the file system.
            if (sys::isEarlyPlatform() || redirectorIsRoot())
                return nullptr;
            return makeFileItem({support::networkFolderPath(), nullptr, nullptr, true, true});
        default:
            return nullptr;
    }
}

}  // namespace

// Wildcards are rejected before the lookup, so findFirst only tests one named entry and its data
// goes into the item; once out is checked, it stays null on every failure.
int ZShellCreateFilePidl(const char16_t* path, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!path || WStringView(path).find_first_of(u"*?") != WStringView::npos)
        return -1;
    fs::FindData found;
    if (!fs::FileFinder::findFirst(path, found))
        return -1;
    *out = makeFileItem({path, &found, nullptr, true, false});
    return *out ? 0 : -1;
}

int ZShellGetSpecialFolderLocation(ZWindowHandle owner, int id, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = specialItem(owner, id);
    return *out ? 0 : -1;
}

// Unloads the archive module before trimming the bins, and reports 0 whatever happens.
int ZShellDestroyModule(ZWindowHandle mainWindow) noexcept {
    archiveModule().unload(mainWindow);
    recycle::trimAll();
    return 0;
}

int ZShellEmptyRecycleBin() noexcept {
    recycle::emptyAll();
    return 1;
}
