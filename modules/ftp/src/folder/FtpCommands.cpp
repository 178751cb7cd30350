/*
 * Carries out shell commands on items of FTP folders: copying and moving between local folders and
 * servers, deleting, renaming, new folders, shortcuts, viewing, properties, search, and the
 * connect, disconnect and location commands. The shell asks QueryCommand and AddMenuItems which
 * commands fit the selection; InvokeCommand then runs one through run, which checks the selection
 * and target and calls a helper. Helpers that reach a server go through connectedSite first,
 * attach the host's progress to the connection only during a transfer, drop the site's cache after
 * a change and report affected shown folders through notify. A global flag keeps commands from
 * nesting.
 */
#include "FtpCommands.h"

#include <algorithm>

#include "ConnectionWindow.h"
#include "DownloadToDialog.h"
#include "FtpFolder.h"
#include "FtpResources.h"
#include "HostTransfers.h"
#include "LocationDialog.h"
#include "PropertiesDialog.h"
#include "SearchDialog.h"
#include "ftp/FtpLocationStore.h"
#include "ftp/Transfers.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileOperations.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Programs.h"
#include "platform/text/Format.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Menu.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace cmd = core::command;
namespace change = core::change;

// Base name for a new remote folder; taken names get numbered forms such as "New Folder (2)".
constexpr WStringView kNewFolder = u"New Folder";
// Read under the local-machine root; its Library value names the program view starts.
constexpr WStringView kViewerKey = u"Software\\Zavro\\Explorer\\Modules\\Viewer";

// Only one command runs at a time: a window can start another while a question is open.
bool g_running = false;

// True only for a non-null file-system item with the directory attribute.
bool isFileSystemFolder(const Pidl* item) {
    return item && pidl::isFileSystem(*item) && (item->attributes & fs::attr::Directory);
}

// The folder part of a remote path ("/" for an item at the top).
WString remoteFolderOf(const WString& path) {
    const std::size_t slash = path.rfind(u'/');
    // "/pub/a.txt" gives "/pub"; "/a.txt" (slash at 0) and "a.txt" (no slash) both give "/".
    return slash == WString::npos || slash == 0 ? WString(u"/") : path.substr(0, slash);
}

// The last part of a remote path.
WStringView remoteNameOf(WStringView path) {
    const std::size_t slash = path.rfind(u'/');
    // "/pub/a.txt" gives "a.txt"; a path with no "/" is returned whole. The result views into
    // path, so it must not outlive it.
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

// A location's full path is its name; an item's folder is its full path less its own name.
WString parentPathOf(const WString& path) {
    // Shell paths use "\": "site\pub\a.txt" gives "site\pub", and a path with no "\" gives an
    // empty string.
    const std::size_t slash = path.rfind(u'\\');
    return slash == WString::npos ? WString() : path.substr(0, slash);
}

}  // namespace

WString itemPath(const Pidl& item) {
    // The item's folder writes its full path into a 1024-character buffer; an item with no folder,
    // or a null return, yields an empty string.
    char16_t buffer[1024];
    const char16_t* text =
        item.folder ? item.folder->GetItemText(&item, shell::itemText::FullPath, buffer, 1024)
                    : nullptr;
    return text ? WString(text) : WString();
}

// The selection's pointers are copied into m_items, not the items they point to.
FtpCommands::FtpCommands(std::unique_ptr<core::CommandHost> ownHost, core::CommandHost& host,
                         std::span<Pidl* const> items, std::uint32_t options)
    : m_ownHost(std::move(ownHost)),
      m_host(host),
      m_items(items.begin(), items.end()),
      m_options(options) {}

// False for an empty selection; otherwise every item must be non-null and remote.
bool FtpCommands::remoteSelection() const {
    return !m_items.empty() && std::all_of(m_items.begin(), m_items.end(), [](const Pidl* item) {
        return item && isRemoteItem(*item);
    });
}

bool FtpCommands::localSelection() const {
    return !m_items.empty() && std::all_of(m_items.begin(), m_items.end(), [](const Pidl* item) {
        // Parent entries are excluded, so a selection holding one never counts as local.
        return item && pidl::isFileSystem(*item) && !(item->attributes & pidl::ParentItem);
    });
}

bool FtpCommands::applies(std::uint32_t command) const {
    const Pidl* first = m_items.empty() ? nullptr : m_items.front();
    switch (command) {
        case cmd::NewFolder:
            // New Folder needs an FTP first item other than the root.
            return first && isFtpItem(*first) && kindOf(*first) != kind::Root;
        case cmd::Find:
        case cmd::FindNext:
            // With nothing selected the search starts in the folder the command is given in.
            return !first || isFtpItem(*first);
        case command::Download:
        case command::DownloadTo:
        case command::DownloadAndDelete:
            return remoteSelection();
        case command::View:
            return m_items.size() == 1 && first && isFtpItem(*first);
        case command::NewLocation:
        case command::Connect:
        case command::Disconnect:
            return true;
        default:
            return command >= 30000 && command <= 30007;
    }
}

int FtpCommands::QueryCommand(std::uint32_t command) noexcept {
    try {
        // 0 means the command applies, -1 that it does not.
        return applies(command) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int FtpCommands::AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                              std::uint32_t flags) noexcept {
    try {
        std::uint32_t at = position;
        // Each call inserts at the next position, so items appear in call order and at counts what
        // was added.
        const auto add = [&](std::uint32_t command) {
            ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::String, command,
                           support::loadText(command));
        };
        const Pidl* item = m_items.size() == 1 ? m_items.front() : nullptr;
        // The background menu always gets New Location, New Folder and a separator, and nothing
        // else.
        if (flags & core::fileop::BackgroundMenu) {
            add(command::NewLocation);
            add(cmd::NewFolder);
            ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::Separator, 0);
            return 0;
        }
        if (item && isFtpItem(*item)) {
            if (kindOf(*item) == kind::Root) {
                add(command::NewLocation);
            } else if (kindOf(*item) == kind::Location) {
                const ftp::FtpSite* site = ftp::ftpSites().find(locationOf(asFtp(*item)));
                // A connected location offers Disconnect; a disconnected one, or one with no
                // stored site, offers Connect.
                add(site && site->connected() ? command::Disconnect : command::Connect);
            } else if (kindOf(*item) == kind::File) {
                add(command::View);
            }
        }
        if (applies(command::Download)) {
            add(command::Download);
            add(command::DownloadTo);
        }
        // -1 tells the caller that nothing was added.
        return at == position ? -1 : 0;
    } catch (...) {
        return -1;
    }
}

int FtpCommands::InvokeCommand(std::uint32_t command, const void* target, std::uint32_t) noexcept {
    const core::OneCommandAtATime running(g_running);
    // A command started while another is still running fails at once instead of nesting.
    if (!running.first())
        return core::fileop::Failed;
    try {
        return run(command, target) ? 0 : core::fileop::Failed;
    } catch (...) {
        return core::fileop::Failed;
    }
}

bool FtpCommands::run(std::uint32_t command, const void* target) {
    // target is a drop target item for most commands, but for Rename it is the new name as a
    // string.
    const auto* into = static_cast<const Pidl*>(target);
    const Pidl* single = m_items.size() == 1 ? m_items.front() : nullptr;
    switch (command) {
        case cmd::Copy:
        case cmd::Move: {
            const bool move = command == cmd::Move;
            // A drop onto a remote folder uploads, and only when every item is a local file-system
            // item; otherwise the user is told.
            if (into && isRemoteFolder(*into)) {
                if (!localSelection()) {
                    m_host.inform(support::loadText(ids::NothingToUpload),
                                  support::loadText(ids::UploadError));
                    return false;
                }
                return upload(asFtp(*into), move);
            }
            // A remote selection dropped onto a local directory downloads with the stored options;
            // any other pairing is refused with a message.
            if (remoteSelection() && isFileSystemFolder(into))
                return download(itemPath(*into), move, ftp::FtpOptions::load());
            m_host.inform(support::loadText(ids::BadDownloadTarget),
                          support::loadText(ids::DownloadError));
            return false;
        }
        case cmd::Shortcut:
        case cmd::ProgramShortcut:
            return single && isRemoteItem(*single) && isFileSystemFolder(into) &&
                   shortcut(itemPath(*into));
        case cmd::Rename: {
            const auto* name = static_cast<const char16_t*>(target);
            return single && isRemoteItem(*single) && name && rename(asFtp(*single), name);
        }
        case cmd::Delete:
            // When every item is a location, the stored locations are deleted and no server is
            // touched; otherwise every item must be remote.
            if (!m_items.empty() && std::all_of(m_items.begin(), m_items.end(), [](Pidl* p) {
                    return p && isFtpItem(*p) && kindOf(*p) == kind::Location;
                })) {
                return deleteLocations();
            }
            return remoteSelection() && deleteItems();
        case cmd::NewFolder: {
            // A remote folder target wins; otherwise the one selected item must itself be a remote
            // folder.
            const Pidl* place = into && isRemoteFolder(*into) ? into : single;
            return place && isRemoteFolder(*place) && newFolder(asFtp(*place));
        }
        case command::Edit:
        case cmd::Properties:
            if (single && isFtpItem(*single) && kindOf(*single) == kind::Location)
                return editStored(asFtp(*single));
            if (!remoteSelection())
                return false;
            // The walk below folders needs the location connected.
            if (!connectedSite(asFtp(*m_items.front())))
                return false;
            showProperties(m_host.ownerWindow(), m_items);
            return true;
        case command::NewLocation:
            return newLocation();
        case command::View:
            return single && isFtpItem(*single) && kindOf(*single) == kind::File &&
                   view(asFtp(*single));
        case cmd::Find:
        case cmd::FindNext: {
            // From the folder shown, or the folder of the one item the command was given for.
            const Pidl* place = into && isFtpItem(*into) ? into : single;
            if (!place || !isFtpItem(*place))
                return false;
            const FtpItem& item = asFtp(*place);
            // For a file the search starts in its parent: "site\pub\a.txt" searches "site\pub".
            showSearch(m_host.ownerWindow(), kindOf(item) == kind::File
                                                 ? parentPathOf(fullPathOf(item))
                                                 : fullPathOf(item));
            return true;
        }
        case command::Connect:
        case command::Disconnect:
            return single && isFtpItem(*single) && kindOf(*single) == kind::Location &&
                   setConnected(asFtp(*single), command == command::Connect);
        case command::Download:
        case command::DownloadAndDelete: {
            if (!remoteSelection())
                return false;
            const ftp::FtpSite* site = siteOf(asFtp(*m_items.front()));
            // Download goes into the site's local folder, and DownloadAndDelete is the same
            // download run as a move.
            return site && download(site->localDir, command == command::DownloadAndDelete,
                                    ftp::FtpOptions::load());
        }
        case command::DownloadTo: {
            if (!remoteSelection())
                return false;
            const ftp::FtpSite* site = siteOf(asFtp(*m_items.front()));
            if (!site)
                return false;
            // The folder and options chosen hold for this download only.
            const auto choice =
                askDownloadTarget(m_host.ownerWindow(), {site->localDir, ftp::FtpOptions::load()});
            // No choice, from Cancel, gives false; DownloadTo never moves.
            return choice && download(choice->folder, false, choice->options);
        }
        default:
            return false;
    }
}

// Returns the item's stored site after connectSite succeeds; a failure is shown to the user and
// gives null, so callers just stop.
ftp::FtpSite* FtpCommands::connectedSite(const FtpItem& item) {
    ftp::FtpSite* site = siteOf(item);
    if (!site)
        return nullptr;
    if (auto connected = connectSite(*site); !connected) {
        m_host.inform(connected.failure().text, support::loadText(ids::FtpError));
        return nullptr;
    }
    return site;
}

bool FtpCommands::download(const WString& localFolder, bool move, const ftp::FtpOptions& options) {
    // Every item is taken to be on the front item's site.
    ftp::FtpSite* site = connectedSite(asFtp(*m_items.front()));
    if (!site)
        return false;
    std::vector<ftp::RemoteItem> items;
    for (const Pidl* pidl : m_items) {
        const FtpItem& item = asFtp(*pidl);
        auto path = remotePathOf(item);
        // If any item has no remote path, nothing is transferred.
        if (!path)
            return false;
        ftp::RemoteItem remote;
        remote.path = std::move(*path);
        remote.isFolder = kindOf(item) == kind::Folder;
        // Size and time are given only for files; folders are walked by Transfers.
        if (!remote.isFolder) {
            remote.size = item.fileSize;
            remote.lastWrite = sys::FileTime{item.writeTime};
        }
        items.push_back(std::move(remote));
    }
    HostProgress progress(m_host);
    HostQuestions questions(m_host);
    // Progress is attached under the site's name only for this transfer and detached right after
    // it.
    site->connection.attach(&progress, site->name);
    ftp::Transfers transfers(site->connection, progress, questions, options);
    // A move deletes on the server only what came down whole: skipped and failed files stay.
    const bool done = transfers.download(items, localFolder, move);
    site->connection.attach(nullptr, {});
    // The local folder is refreshed even after a failure, since part of the download may have
    // arrived.
    notify(change::FolderContentsChanged, localFolder);
    if (move) {
        // After a move the remote listings are stale, so the cache is dropped and each item's
        // shown folder is refreshed.
        site->dropCache();
        for (const Pidl* pidl : m_items)
            notify(change::FolderContentsChanged, parentPathOf(itemPath(*pidl)));
    }
    return done;
}

bool FtpCommands::upload(const FtpItem& folder, bool move) {
    ftp::FtpSite* site = connectedSite(folder);
    const auto remoteFolder = remotePathOf(folder);
    if (!site || !remoteFolder)
        return false;
    std::vector<WString> paths;
    for (const Pidl* item : m_items)
        paths.push_back(itemPath(*item));
    HostProgress progress(m_host);
    HostQuestions questions(m_host);
    site->connection.attach(&progress, site->name);
    ftp::Transfers transfers(site->connection, progress, questions, ftp::FtpOptions::load());
    const bool done = transfers.upload(paths, *remoteFolder, move);
    site->connection.attach(nullptr, {});
    // The cache is dropped and the target folder refreshed whether or not the upload finished.
    site->dropCache();
    notify(change::FolderContentsChanged, fullPathOf(folder));
    if (move) {
        // After a move each local path is reported deleted so local views refresh.
        for (const WString& path : paths)
            notify(change::ItemDeleted, path);
    }
    // A failure is reported only when Transfers gives some text.
    if (!done && !transfers.errorText().empty())
        m_host.reportFailure(transfers.errorText());
    return done;
}

bool FtpCommands::newFolder(const FtpItem& folder) {
    ftp::FtpSite* site = connectedSite(folder);
    const auto path = remotePathOf(folder);
    if (!site || !path)
        return false;
    // The listing is needed to pick a name the folder does not already hold.
    auto listed = listRemote(*site, *path);
    if (!listed) {
        reportListingFailure(*site, listed.failure());
        return false;
    }
    WString name(kNewFolder);
    // If "New Folder" exists, "New Folder (2)" is tried, then "(3)", until findEntry finds no
    // match.
    for (int number = 2; ftp::findEntry(*listed, name); ++number)
        name = WString(kNewFolder) + text::format(u" (%d)", number);
    auto made = site->connection.makeDirectory(*path, name);
    // Dropped before the result is checked, so the next listing is fetched fresh either way.
    site->dropCache();
    if (!made) {
        m_host.inform(made.failure().text, support::loadText(ids::NewFolderError));
        return false;
    }
    const WString shown = fullPathOf(folder);
    notify(change::FolderCreated, shown + u'\\' + name);
    notify(change::FolderContentsChanged, shown);
    return true;
}

bool FtpCommands::rename(const FtpItem& item, WStringView newName) {
    // A name already flagged unsafe, or a new name isSafeEntryName rejects, is refused before any
    // connection is made.
    if (item.unsafeName || !ftp::isSafeEntryName(newName)) {
        m_host.inform(support::loadText(ids::UnsafeNameRefused),
                      support::loadText(ids::RenameError));
        return false;
    }
    ftp::FtpSite* site = connectedSite(item);
    const auto path = remotePathOf(item);
    if (!site || !path)
        return false;
    // "/pub/a.txt" is renamed inside "/pub", by the item's own name.
    auto renamed = site->connection.rename(remoteFolderOf(*path), ownNameOf(item), newName);
    site->dropCache();
    if (!renamed) {
        m_host.inform(renamed.failure().text, support::loadText(ids::RenameError));
        return false;
    }
    const WString folder = parentPathOf(fullPathOf(item));
    notify(change::ItemChanged, fullPathOf(item));
    notify(change::FolderContentsChanged, folder);
    return true;
}

bool FtpCommands::failed(std::uint32_t caption, const ftp::FtpFailure& failure) {
    // An empty failure text is replaced by the unknown-error text; the continue question follows
    // it, and true means the user chose to go on.
    const WString text = failure.text.empty() ? support::loadText(ids::UnknownError) : failure.text;
    return m_host.ask(text + support::loadText(ids::ContinueQuestion), support::loadText(caption));
}

bool FtpCommands::deleteFile(ftp::FtpSite& site, const WString& path, DeleteProgress& progress) {
    progress.showName(remoteNameOf(path));
    auto deleted = site.connection.deleteFile(path);
    // After a failed delete the user may go on; going on counts the file as passed over.
    if (!deleted && !failed(ids::DeleteFileError, deleted.failure()))
        return false;
    // The result means go on: it is false when the user stops, or when progress.deleted() returns
    // true.
    return !progress.deleted();
}

bool FtpCommands::removeFolder(ftp::FtpSite& site, const WString& path,
                               DeleteProgress& progress) {
    progress.showName(remoteNameOf(path));
    // The folder is first removed as it is; only when that fails is it listed and emptied.
    if (site.connection.removeDirectory(path))
        return !progress.deleted();
    auto listed = site.connection.list(path + u"/");
    if (!listed)
        return failed(ids::DeleteFolderError, listed.failure());
    if (!listed->empty()) {
        // Cancel stops the whole delete; No or No to All leaves this folder and goes on with the
        // rest; any other answer empties it.
        const core::Answer answer = m_host.copyLoop().confirm(
            core::confirm::Delete | core::confirm::FolderNotEmpty, path, {});
        if (answer == core::Answer::Cancel)
            return false;
        if (answer == core::Answer::No || answer == core::Answer::NoToAll)
            return true;
    }
    for (const ftp::FtpEntry& entry : *listed) {
        // A listed name with "/" or "\" names something else on the way back: it stays.
        if (!ftp::isSafeEntryName(entry.name))
            continue;
        const WString child = joinRemote(path, entry.name);
        // Children are removed depth-first, and the first false return stops every level above.
        const bool goOn = entry.isDirectory() ? removeFolder(site, child, progress)
                                              : deleteFile(site, child, progress);
        if (!goOn)
            return false;
    }
    // The folder's name is shown again for its own removal after its contents are gone.
    progress.showName(remoteNameOf(path));
    auto removed = site.connection.removeDirectory(path);
    if (!removed && !failed(ids::DeleteFolderError, removed.failure()))
        return false;
    return !progress.deleted();
}

bool FtpCommands::deleteItems() {
    ftp::FtpSite* site = connectedSite(asFtp(*m_items.front()));
    if (!site)
        return false;
    for (const Pidl* pidl : m_items) {
        // One unsafe name refuses the whole delete before anything on the server is removed.
        if (asFtp(*pidl).unsafeName) {
            m_host.inform(support::loadText(ids::UnsafeNameRefused),
                          support::loadText(ids::DeleteFileError));
            return false;
        }
    }
    // The last argument is true when more than one item is selected.
    DeleteProgress progress(m_host, support::loadText(ids::DeleteTitle), m_items.size() > 1);
    bool done = true;
    for (const Pidl* pidl : m_items) {
        const FtpItem& item = asFtp(*pidl);
        const auto path = remotePathOf(item);
        if (!path)
            return false;
        const bool goOn = kindOf(item) == kind::Folder ? removeFolder(*site, *path, progress)
                                                       : deleteFile(*site, *path, progress);
        if (!goOn) {
            // The first item that stops breaks the loop; the cache is still dropped and views
            // refreshed below, since earlier items may already be gone.
            done = false;
            break;
        }
    }
    site->dropCache();
    // The parent of the first item is the one folder refreshed.
    const WString folder = parentPathOf(fullPathOf(asFtp(*m_items.front())));
    for (const Pidl* pidl : m_items)
        notify(change::ItemDeleted, fullPathOf(asFtp(*pidl)));
    notify(change::FolderContentsChanged, folder);
    return done;
}

bool FtpCommands::deleteLocations() {
    for (const Pidl* pidl : m_items) {
        const WString name = locationOf(asFtp(*pidl));
        // Each location is confirmed separately: Cancel stops, Yes or Yes to All deletes, any
        // other answer skips it.
        const core::Answer answer = m_host.copyLoop().confirm(core::confirm::Delete, name, {});
        if (answer == core::Answer::Cancel)
            return false;
        if (answer != core::Answer::Yes && answer != core::Answer::YesToAll)
            continue;
        // A failed store delete stops the remaining locations without the final refresh.
        if (!ftp::deleteLocation(name))
            return false;
        notify(change::FolderRemoved, name);
    }
    // The top folder, "\", is refreshed once after all locations are handled.
    notify(change::FolderContentsChanged, u"\\");
    return true;
}

bool FtpCommands::setConnected(const FtpItem& location, bool connect) {
    ftp::FtpSite* site = siteOf(location);
    if (!site)
        return false;
    if (connect) {
        // Connecting shows the live protocol window over the host's window, if there is one.
        if (auto connected = connectWithWindow(m_host.ownerWindow(), *site); !connected) {
            m_host.inform(connected.failure().text, support::loadText(ids::FtpError));
            return false;
        }
    } else {
        site->disconnect();
    }
    // The location is reported changed after either connect or disconnect.
    notify(change::ItemChanged, fullPathOf(location));
    return true;
}

bool FtpCommands::editStored(const FtpItem& location) {
    const ftp::FtpSite* site = siteOf(location);
    // Editing stores changes to the existing location; newLocation passes an empty named location
    // and true instead.
    if (!site || !editLocation(m_host.ownerWindow(), *site, false))
        return false;
    notify(change::ItemChanged, fullPathOf(location));
    return true;
}

bool FtpCommands::newLocation() {
    if (!editLocation(m_host.ownerWindow(), ftp::FtpLocation::named({}), true))
        return false;
    notify(change::FolderContentsChanged, u"\\");
    return true;
}

bool FtpCommands::view(const FtpItem& item) {
    // The viewer's path is read from the registry; an empty value or a file that does not exist
    // means nothing to view.
    const auto viewer =
        registry::readString(registry::RootKey::LocalMachine, kViewerKey, u"Library");
    // Without a viewer there is nothing to show the file with.
    if (!viewer || viewer->empty() || !fs::getAttributes(*viewer))
        return false;
    WString temp = fs::tempPath();
    // A trailing "\" is stripped, except from a one-character path, so the joins below add exactly
    // one: "C:\Temp\" gives "C:\Temp".
    if (temp.size() > 1 && temp.back() == u'\\')
        temp.pop_back();
    // The copy to view replaces no file without asking and leaves no partial file behind.
    ftp::FtpOptions options = ftp::FtpOptions::load();
    options.downloadAction = ftp::DownloadAction::Ask;
    options.incompleteAction = ftp::IncompleteAction::Delete;
    if (!download(temp, false, options))
        return false;
    const WString local = temp + u'\\' + WString(ownNameOf(item));
    // The downloaded copy is passed after "-t"; if the viewer cannot start, the user hears a beep,
    // but the command still succeeds because the file arrived.
    if (!sys::startProgram(*viewer, u"-t " + local))
        ui::beep();
    return true;
}

bool FtpCommands::shortcut(const WString& localFolder) {
    const FtpItem& item = asFtp(*m_items.front());
    const ftp::FtpSite* site = siteOf(item);
    const auto path = remotePathOf(item);
    if (!site || !path)
        return false;
    // A free name beside whatever is there: an existing file is never replaced.
    const WString base = localFolder + u'\\' + WString(ownNameOf(item));
    // For "a.txt" the shortcut is "a.txt.url", then "a.txt (2).url", "a.txt (3).url" until no file
    // has that name.
    WString target = base + u".url";
    for (int number = 2; fs::getAttributes(target); ++number)
        target = base + text::format(u" (%d).url", number);
    // The shortcut holds the URL that displayUrl builds from the site and remote path.
    if (!ftp::writeInternetShortcut(target, ftp::displayUrl(*site, *path)))
        return false;
    notify(change::FolderContentsChanged, localFolder);
    return true;
}

void FtpCommands::notify(std::uint32_t change, WStringView path) {
    // With the NoNotifications option, no change is reported for any command.
    if (!(m_options & core::fileop::NoNotifications))
        m_host.copyLoop().notify(change, path);
}

int FtpCommands::Release() noexcept {
    // The object deletes itself when released, so it must not be used after this call.
    std::unique_ptr<FtpCommands> self(this);
    return 0;
}

ZShellFileOperation* makeFtpCommands(ZWindowHandle owner, std::span<Pidl* const> items,
                                     std::uint32_t options) noexcept {
    // Builds FtpCommands for the given owner and selection through the module's shared factory.
    return core::makeModuleCommands<FtpCommands>(owner, items, options);
}

}  // namespace zavro::ftpsites
