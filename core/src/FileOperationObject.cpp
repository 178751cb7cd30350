/*
 * Implements the file operation object that the shell creates for a selection of items. It answers
 * which commands apply, inserts its commands into context menus, and carries them out.
 * InvokeCommand routes each command: items of a module's namespace go to that module's object,
 * archive cases go to the archive module, and the rest run here through ItemCommands or the shared
 * copy, move and delete code. While a command is handed over, the global hand-over host points at
 * this object's host. The object owns its host and deletes itself on Release.
 */
#include "core/FileOperationObject.h"

#include <algorithm>
#include <vector>

#include "ArchiveModule.h"
#include "BluetoothRadio.h"
#include "BluetoothReceive.h"
#include "BluetoothSend.h"
#include "ConnectDialog.h"
#include "DisconnectDialog.h"
#include "FileItemText.h"
#include "FileSystemFolder.h"
#include "ItemCommands.h"
#include "OwnerWindowHost.h"
#include "core/CoreStrings.h"
#include "core/CryptModule.h"
#include "core/ObjectPtr.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/sys/SystemStatus.h"
#include "platform/sys/Time.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "support/PowerHold.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

// What the commands need to know of an item.
bool isFileSystemItem(const Pidl* item) {
    // An item belongs to the file system when its folder is the single file-system folder object;
    // null counts as not.
    return item && item->folder == &fileSystemFolder();
}
bool isZipItem(const Pidl* item) {
    // Zip items are entries inside an archive: their folder is the archive module's, and that
    // folder counts only while the module is installed.
    return item && item->folder && item->folder != &fileSystemFolder() &&
           archiveModule().isInstalled() && item->folder == archiveModule().folder();
}
bool isArchiveItem(const Pidl* item) {
    // An archive item is the .zip file itself, a file-system item that makeFileItem marked.
    return isFileSystemItem(item) && (item->attributes & pidl::ArchiveItem);
}
bool isRootOrNetwork(const Pidl* item) {
    return item->kind & (pidl::Root | pidl::Network | pidl::NetworkComputer | pidl::Share);
}
bool isParentItem(const Pidl* item) {
    return item->attributes & pidl::ParentItem;
}
bool isRecycled(const Pidl* item) {
    return item->attributes & pidl::RecycleItem;
}
bool isBinRoot(const Pidl* item) {
    return item && (item->kind & pidl::RecycleBinRoot);
}
bool isFolderItem(const Pidl* item) {
    return item->attributes & fs::attr::Directory;
}
// The folder of a module's own namespace (the registry) when an item belongs to one: only that
// module can act on its items.
ZShellFolder* moduleNamespace(const Pidl* item) {
    // File-system and zip items give null; any other folder is taken as a module's namespace.
    if (!item || !item->folder || pidl::isFileSystem(*item) || isZipItem(item))
        return nullptr;
    return item->folder;
}
bool isStorageCard(const Pidl* item) {
    if (!isFileSystemItem(item) || !(item->attributes & fs::attr::Temporary))
        return false;
    // A storage card is a temporary file-system item whose full path has exactly one component.
    return fs::pathComponents(fullPathText(*item)).size() == 1;
}

class FileOperation final : public ZShellFileOperation {
public:
    FileOperation(std::unique_ptr<CommandHost> host, std::span<Pidl* const> items,
                  std::uint32_t options)
        : m_host(std::move(host)), m_items(items.begin(), items.end()), m_options(options) {}

    int AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                     std::uint32_t flags) noexcept override;
    int QueryCommand(std::uint32_t command) noexcept override;
    int InvokeCommand(std::uint32_t command, const void* target,
                      std::uint32_t flags) noexcept override;
    int Release() noexcept override {
        // There is no reference count: Release always deletes the object, and its host with it,
        // and returns 0.
        std::unique_ptr<FileOperation> self(this);
        return 0;
    }

private:
    [[nodiscard]] bool applies(std::uint32_t command);
    [[nodiscard]] bool handedToArchive(std::uint32_t command, const Pidl* target) const;
    [[nodiscard]] std::vector<WString> paths() const;
    [[nodiscard]] const Pidl* first() const { return m_items.empty() ? nullptr : m_items[0]; }
    bool run(std::uint32_t command, const void* target);
    bool runOperation(std::uint32_t command, const Pidl* target);
    int handOver(ZShellFolder& folder, std::uint32_t command, const void* target,
                 std::uint32_t flags);

    std::unique_ptr<CommandHost> m_host;
    std::vector<Pidl*> m_items;
    std::uint32_t m_options;
};

// Only file-system items other than ".." give a path. Zip and module items are skipped, so the
// list may be shorter than the selection, or empty.
std::vector<WString> FileOperation::paths() const {
    std::vector<WString> result;
    for (const Pidl* item : m_items) {
        if (isFileSystemItem(item) && !isParentItem(item))
            result.push_back(fullPathText(*item));
    }
    return result;
}

// Items of the file system or of an archive, the first not being a root or a network item.
bool copyable(const Pidl* first) {
    // Only the first item is checked.
    return first && ((isFileSystemItem(first) && !isRootOrNetwork(first)) || isZipItem(first));
}

bool FileOperation::applies(std::uint32_t command) {
    const Pidl* item = first();
    const bool allFileSystem =
        !m_items.empty() && std::all_of(m_items.begin(), m_items.end(), isFileSystemItem);
    // Asks the first item's folder to narrow the mask for the whole selection. The command applies
    // when any asked bit survives.
    const auto capabilities = [&](std::uint32_t mask) {
        if (!item || !item->folder)
            return false;
        std::vector<const Pidl*> items(m_items.begin(), m_items.end());
        std::uint32_t kept = mask;
        item->folder->GetCapabilities(static_cast<std::uint32_t>(items.size()), items.data(),
                                      &kept);
        return (kept & mask) != 0;
    };
    switch (command) {
        case command::Copy:
        case command::Move:
        case command::Shortcut:
        case command::ProgramShortcut:
        case command::Delete:
            return copyable(item);
        case command::Rename:
        case command::PasteShortcut:
            return capabilities(shell::can::Rename);
        case command::Properties:
        case command::NewFolder:
        case command::MapDrive:
        case command::DisconnectDrive:
        case command::Receive:
        case command::Format:
        case command::EmptyBin:
            // These are offered whatever the selection; run checks what each of them needs.
            return true;
        case command::Encrypt:
        case command::Decrypt:
            // Encryption needs the crypt module and file-system items only; any read-only, hidden
            // or system item rules it out.
            return cryptModuleInstalled() && allFileSystem && !isParentItem(item) &&
                   !isRecycled(item) &&
                   std::none_of(m_items.begin(), m_items.end(), [](const Pidl* p) {
                       return p->attributes &
                              (fs::attr::ReadOnly | fs::attr::Hidden | fs::attr::System);
                   });
        case command::Duplicate:
            return allFileSystem && std::none_of(m_items.begin(), m_items.end(), [](const Pidl* p) {
                       return isFolderItem(p) || isParentItem(p);
                   });
        case command::Find:
        case command::FindNext:
            // Find and FindNext are never offered by this object.
            return false;
        case command::Mail:
            return m_items.size() == 1 && isFileSystemItem(item) && !isRootOrNetwork(item);
        case command::AddToArchive:
            return archiveModule().isInstalled() && !m_items.empty() &&
                   std::none_of(m_items.begin(), m_items.end(), [](const Pidl* p) {
                       return isArchiveItem(p) || isZipItem(p) || isParentItem(p) || isRecycled(p);
                   });
        case command::Extract:
        case command::Comment:
        case command::TestArchive:
            // Archive commands apply to a single archive file, or to entries of an archive.
            return archiveModule().isInstalled() &&
                   ((m_items.size() == 1 && isArchiveItem(item)) || isZipItem(item));
        // The platform has no infrared stack (beamed directly or by OBEX): objects are pushed over
        // Bluetooth only.
        case command::Infrared:
        case command::Obex:
            return false;
        case command::Bluetooth:
            // Bluetooth needs every item in the file system, a first item that is no root or
            // network item, and bluetoothOffered.
            return allFileSystem && !isRootOrNetwork(item) && bluetoothOffered();
        case command::TodayShortcut:
            return m_items.size() == 1 && isFileSystemItem(item);
        case command::Restore:
            return capabilities(shell::can::Recycled);
        default:
            // Any other command applies to any non-empty selection.
            return !m_items.empty();
    }
}

int FileOperation::QueryCommand(std::uint32_t command) noexcept {
    // Items of a module's namespace are asked of the module's own object, built for the same items
    // and owner; -1 when it cannot be made.
    if (ZShellFolder* module = moduleNamespace(first())) {
        const auto operation = createItemObject<ZShellFileOperation>(
            *module, m_host->ownerWindow(), m_items, shell::object::FileOperation);
        return operation ? operation->QueryCommand(command) : -1;
    }
    // 0 means the command is available and -1 that it is not.
    return applies(command) ? 0 : -1;
}

int FileOperation::AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                                std::uint32_t flags) noexcept {
    // Each insertion advances `at`, so items keep their order from `position` on.
    std::uint32_t at = position;
    const auto add = [&](std::uint32_t command) {
        ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::String, command,
                       support::loadText(command));
    };
    const auto addSeparator = [&] {
        ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::Separator, 0);
    };
    const auto addSubMenu = [&](std::uint32_t title,
                                std::initializer_list<std::uint32_t> commands) {
        // A submenu gets only the commands that apply. An empty one is destroyed instead of
        // inserted.
        const ui::MenuHandle sub = ui::createPopupMenu();
        for (std::uint32_t command : commands) {
            if (applies(command))
                ui::appendMenu(sub, ui::mf::String, command, support::loadText(command));
        }
        if (ui::menuItemCount(sub) == 0) {
            ui::destroyMenu(sub);
            return;
        }
        ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::Popup,
                       static_cast<std::uintptr_t>(sub), support::loadText(title));
    };
    const Pidl* item = first();
    // An archive's entries get the archive module's menu: every command on them goes there too.
    if (isZipItem(item) && !(flags & fileop::BackgroundMenu)) {
        const auto operation =
            createItemObject<ZShellFileOperation>(*archiveModule().folder(), m_host->ownerWindow(),
                                                  m_items, shell::object::FileOperation);
        return operation ? operation->AddMenuItems(menu, position, flags) : -1;
    }
    if (flags & fileop::BackgroundMenu) {
        // A background menu offers EmptyBin on the recycle bin root and NewFolder elsewhere, then
        // a separator, and nothing else.
        add(m_items.size() == 1 && isBinRoot(item) ? command::EmptyBin : command::NewFolder);
        addSeparator();
        return 0;
    }
    // The cases are alternatives. Recycled items get Restore only, and a single network item gets
    // MapDrive only. Anything else gets the encryption and archive entries, plus Format for a
    // single storage card.
    if (applies(command::Restore)) {
        add(command::Restore);
    } else if (m_items.size() == 1 && isFileSystemItem(item) && (item->kind & pidl::Network)) {
        add(command::MapDrive);
    } else {
        if (cryptModuleInstalled())
            addSubMenu(strings::EncryptionMenu, {command::Encrypt, command::Decrypt});
        if (applies(command::Extract))
            addSubMenu(strings::ArchiveMenu,
                       {command::Extract, command::Comment, command::TestArchive});
        else if (applies(command::AddToArchive))
            add(command::AddToArchive);
        if (m_items.size() == 1 && isStorageCard(item))
            add(command::Format);
    }
    // -1 when nothing was inserted, 0 otherwise.
    return at == position ? -1 : 0;
}

// Copy and move go to the archive module when an archive is on either side; its own commands,
// everything on one archive item, and every command on zip items (only the module can act on
// them) too.
bool FileOperation::handedToArchive(std::uint32_t command, const Pidl* target) const {
    if (!archiveModule().isInstalled())
        return false;
    const bool anyZip = std::any_of(m_items.begin(), m_items.end(), isZipItem);
    const bool targetArchive = target && (isArchiveItem(target) || isZipItem(target));
    if (command == command::Copy || command == command::Move)
        return targetArchive || anyZip;
    // Sending an archive sends its file, as any file is sent.
    const bool sent = command == command::Mail || command == command::Infrared ||
                      command == command::Obex || command == command::Bluetooth;
    // A single archive file goes to the module, except when it is sent or deleted; then it is
    // treated as a plain file.
    const bool oneArchive = m_items.size() == 1 && isArchiveItem(m_items[0]) && !sent;
    // A target that is or lies inside an archive hands over every command but Rename.
    return anyZip || (oneArchive && command != command::Delete) ||
           (targetArchive && command != command::Rename) || command == command::AddToArchive;
}

namespace {

// Set only while handOver runs and null otherwise; handOverHost reads it.
CommandHost* g_handOverHost = nullptr;

// The host a module's object answers to while a command is handed over.
class HandOver {
public:
    // The guard is scoped: the previous host comes back on destruction, so nested hand-overs
    // unwind in order.
    explicit HandOver(CommandHost& host) noexcept : m_previous(g_handOverHost) {
        g_handOverHost = &host;
    }
    ~HandOver() { g_handOverHost = m_previous; }
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

private:
    CommandHost* m_previous;
};

}  // namespace

int FileOperation::InvokeCommand(std::uint32_t command, const void* target,
                                 std::uint32_t flags) noexcept {
    // For Rename the target is the new name's text, not an item, so it is never read as one.
    const auto* targetItem =
        static_cast<const Pidl*>(command == command::Rename ? nullptr : target);
    // Items of a module's namespace, or with none (or when copying or moving into a module's
    // folder: an upload) the folder they would go into.
    ZShellFolder* module = moduleNamespace(first());
    // When the first item is in no module namespace, an empty selection, a copy or a move falls
    // back to the target's namespace.
    if (!module && (!first() || command == command::Copy || command == command::Move))
        module = moduleNamespace(targetItem);
    if (module)
        return handOver(*module, command, target, flags);
    // Module namespaces are checked before the archive module.
    if (handedToArchive(command, targetItem)) {
        ZShellFolder* archive = archiveModule().folder();
        return archive ? handOver(*archive, command, target, flags) : fileop::Failed;
    }
    return run(command, target) ? 0 : fileop::Failed;
}

int FileOperation::handOver(ZShellFolder& folder, std::uint32_t command, const void* target,
                            std::uint32_t flags) {
    // The scope covers both creating and invoking the module's object, so both see this host
    // through handOverHost.
    const HandOver scope(*m_host);
    std::uintptr_t options = m_options;
    const auto operation = createItemObject<ZShellFileOperation>(
        folder, m_host->ownerWindow(), m_items, shell::object::FileOperation, &options);
    if (!operation)
        return fileop::Failed;
    const int result = operation->InvokeCommand(command, target, flags);
    // Any non-zero result of a rename becomes Failed; other results pass through unchanged.
    return result != 0 && command == command::Rename ? fileop::Failed : result;
}

bool FileOperation::run(std::uint32_t command, const void* target) {
    const auto* targetItem = static_cast<const Pidl*>(target);
    // The paths hold file-system items only, so the commands below act on those alone.
    const std::vector<WString> selected = paths();
    ItemCommands commands(*m_host);
    switch (command) {
        case command::Rename:
            // Rename acts on the first path only, with the target text as the new name.
            return !selected.empty() &&
                   commands.rename(selected.front(), static_cast<const char16_t*>(target));
        case command::NewFolder:
            return targetItem && isFileSystemItem(targetItem) &&
                   commands.newFolder(fullPathText(*targetItem));
        case command::Properties:
            // Shows the properties of the selection, or of a file-system target when nothing is
            // selected. It always reports success.
            if (!selected.empty())
                m_host->showProperties(selected);
            else if (targetItem && isFileSystemItem(targetItem))
                m_host->showProperties(std::vector<WString>{fullPathText(*targetItem)});
            return true;
        case command::EmptyBin:
            return commands.emptyBin();
        case command::Format:
            // Format gets an empty path when nothing is selected.
            return commands.format(selected.empty() ? WString() : selected.front());
        case command::TodayShortcut:
            return !selected.empty() && commands.todayShortcut(selected.front());
        case command::Mail:
            return !selected.empty() && commands.mail(selected.front());
        case command::Bluetooth:
            return sendThroughBluetooth(*m_host, selected);
        case command::Receive:
            return receiveThroughBluetooth(*m_host);
        case command::MapDrive: {
            // On an early platform the network commands report unavailable, with a text that
            // explains why.
            if (sys::isEarlyPlatform())
                return commands.unavailable(strings::NetworkNeedsNewerPlatform);
            netscan::ScanOptions options;
            // The transaction id is the tick count cut to its low 16 bits.
            options.transaction = static_cast<std::uint16_t>(sys::tickCount());
            // A connected folder is announced on the copy loop as ShareMapped. A cancelled dialog
            // still counts as success.
            if (const auto folder = showConnectDialog(m_host->ownerWindow(), options))
                m_host->copyLoop().notify(change::ShareMapped, *folder);
            return true;
        }
        case command::DisconnectDrive:
            if (sys::isEarlyPlatform())
                return commands.unavailable(strings::NetworkNeedsNewerPlatform);
            if (const auto folder = showDisconnectDialog(m_host->ownerWindow()))
                m_host->copyLoop().notify(change::ShareDisconnected, *folder);
            return true;
        case command::Shortcut:
        case command::ProgramShortcut:
            // Shortcuts need a file-system target folder; ProgramShortcut is passed on as a flag.
            return targetItem && isFileSystemItem(targetItem) &&
                   commands.shortcuts(selected, fullPathText(*targetItem),
                                      command == command::ProgramShortcut);
        case command::Encrypt:
        case command::Decrypt:
            return commands.crypt(selected, command == command::Encrypt);
        case command::Copy:
        case command::Move:
        case command::Delete:
        case command::Duplicate:
        case command::Restore:
            return runOperation(command, targetItem);
        default:
            // Infrared has no counterpart here.
            return commands.unavailable();
    }
}

bool FileOperation::runOperation(std::uint32_t command, const Pidl* target) {
    const std::vector<WString> sources = paths();
    // With nothing from the file system to act on, the command counts as done.
    if (sources.empty())
        return true;
    // Restore maps to Delete here, but it goes its own way through restoreFromBin below.
    Operation operation = command == command::Copy        ? Operation::Copy
                          : command == command::Move      ? Operation::Move
                          : command == command::Duplicate ? Operation::Duplicate
                                                          : Operation::Delete;
    WString destination;
    if (command == command::Copy || command == command::Move) {
        if (!target)
            return false;
        // Moving into the recycle bin deletes through it.
        if (isBinRoot(target)) {
            if (operation == Operation::Copy)
                return false;
            operation = Operation::Delete;
        } else {
            destination = fullPathText(*target);
        }
    }
    // Power timeouts are held for the whole operation and released after progress ends. Every
    // early return comes before the hold.
    support::holdPowerTimeouts();
    // Measured for a display of progress only; where the host shows none, the walk reads each
    // folder for its names alone. Only a copy or a move walks the folders it measured again.
    const bool shown = m_host->showsProgress();
    FolderListings listings(shown);
    const bool walksAgain = operation == Operation::Copy || operation == Operation::Move;
    // Sizes are measured only when progress is shown. The listings go to the measure only when the
    // operation will reuse them.
    const OperationSize size =
        shown ? measureSources(sources, walksAgain ? &listings : nullptr) : OperationSize{};
    const bool contents =
        command != command::Restore && copiesContents(operation, sources, destination);
    // Progress opens for a content copy or for more than 9 files. Its total counts bytes for a
    // content copy and files otherwise. Example: deleting 12 files with no content copy shows a
    // file count of 12.
    if (shown && (contents || size.files > 9)) {
        const bool multi = contents && size.files > 1;
        // Restore shows the move status.
        const std::uint32_t status = command == command::Restore      ? strings::StatusMove
                                     : operation == Operation::Move   ? strings::StatusMove
                                     : operation == Operation::Delete ? strings::StatusDelete
                                                                      : strings::StatusCopy;
        const bool deleting = operation == Operation::Delete;
        m_host->beginProgress(
            multi, contents ? size.bytes : size.files, support::loadText(status),
            deleting ? WString() : support::loadText(strings::LabelFrom),
            support::loadText(deleting ? strings::LabelDelete : strings::LabelTo));
    }
    const bool done =
        command == command::Restore
            ? restoreFromBin(sources, m_host->copyLoop())
            : runFileOperation(operation, sources, destination, m_host->copyLoop(), &listings);
    // endProgress runs even when no progress was begun.
    m_host->endProgress();
    support::releasePowerTimeouts();
    return done;
}

}  // namespace

ZShellFileOperation* makeFileOperation(ZWindowHandle owner, std::span<Pidl* const> items,
                                       std::uint32_t options) {
    // The new object owns the host built for the owner window.
    return makeFileOperation(std::make_unique<OwnerWindowHost>(owner, options), items, options);
}

std::unique_ptr<CommandHost> makeWindowHost(ZWindowHandle owner, std::uint32_t options) {
    return std::make_unique<OwnerWindowHost>(owner, options);
}

CommandHost* handOverHost() noexcept {
    return g_handOverHost;
}

CommandHost& commandHostFor(ZWindowHandle owner, std::uint32_t options,
                            std::unique_ptr<CommandHost>& own) {
    // Inside a hand-over the current host is reused. Otherwise a new one is created and owned
    // through `own`, which must outlive the returned reference.
    if (CommandHost* host = handOverHost())
        return *host;
    own = makeWindowHost(owner, options);
    return *own;
}

ZShellFileOperation* makeFileOperation(std::unique_ptr<CommandHost> host,
                                       std::span<Pidl* const> items, std::uint32_t options) {
    // Ownership passes to the caller, who ends it through Release.
    return std::make_unique<FileOperation>(std::move(host), items, options).release();
}

}  // namespace zavro::core
