/*
 * The module's file-operation object builds the context menu, reports which commands apply to its
 * items, and runs each command under a process-wide busy guard. InvokeCommand reloads the options,
 * resets the per-command state (remembered answers, the cancel flag and skipped names), runs the
 * command, and then closes any progress window. run turns the items either into Selected entries
 * (archive, inner path, folder flag) or into file-system paths, and hands them to the extract,
 * add, move, delete, rename and test helpers. While the engine works, the object serves as its
 * ArchiveSession: progress reports drive the progress window, overwrite questions are asked or
 * answered from memory, and password requests open a dialog on the owner window.
 */
#include "ZipCommands.h"

#include <algorithm>
#include <utility>

#include "ZipDialogs.h"
#include "ZipFolderHandler.h"
#include "ZipOptions.h"
#include "ZipProperties.h"
#include "ZipResources.h"
#include "platform/base/SecureWipe.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"
#include "platform/ui/Menu.h"
#include "support/ProgressMessages.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

namespace cmd = core::command;
namespace pm = support::msg;

// Commands run one at a time: a second one sent from a progress window's message loop returns.
int g_busy = 0;

// Command ids handled here in addition to the core's: run opens an entry for kOpen and views it
// for kView.
constexpr std::uint32_t kOpen = 30000;
constexpr std::uint32_t kView = 30401;

// Progress is shown for larger work only; small operations show nothing.
constexpr std::uint64_t kProgressBytes = 131072;
// Together with the byte limit, beginProgress also requires the archive file to be at most 262144
// bytes and to hold at most 64 entries before it shows nothing.
constexpr std::size_t kProgressItems = 5;
// In progress, a file larger than this gets its own byte count as the bar range; a smaller one
// gets a range of 100.
constexpr std::uint64_t kSmallFile = 65535;

bool isFolder(const Pidl& item) noexcept {
    return item.attributes & fs::attr::Directory;
}

}  // namespace

// The items are copied into m_items, so the caller's span need not outlive the constructor.
ZipCommands::ZipCommands(std::unique_ptr<core::CommandHost> ownHost, core::CommandHost& host,
                         std::span<Pidl* const> items, std::uint32_t options)
    : m_ownHost(std::move(ownHost)),
      m_host(host),
      m_items(items.begin(), items.end()),
      m_options(options) {}

// View and a separator come first only on an item menu (not the background menu), and only when
// QueryCommand allows View. The Archive submenu then follows, with Extract, Comment and Test
// grayed where QueryCommand refuses them. position advances past each insert so that the submenu
// lands after them.
int ZipCommands::AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                              std::uint32_t flags) noexcept {
    if (!(flags & core::fileop::BackgroundMenu) && QueryCommand(kView) == 0) {
        ui::insertMenu(menu, position++, ui::mf::ByPosition | ui::mf::String, kView,
                       support::loadText(ids::MenuView));
        ui::insertMenu(menu, position++, ui::mf::ByPosition | ui::mf::Separator, 0, {});
    }
    const ui::MenuHandle archive = ui::createPopupMenu();
    const std::pair<std::uint32_t, std::uint32_t> entries[] = {
        {cmd::Extract, ids::MenuExtract},
        {cmd::Comment, ids::MenuComment},
        {cmd::TestArchive, ids::MenuTest},
    };
    for (const auto& [command, text] : entries) {
        const bool enabled = QueryCommand(command) == 0;
        ui::appendMenu(archive, ui::mf::String | (enabled ? 0 : ui::mf::Grayed), command,
                       support::loadText(text));
    }
    ui::insertMenu(menu, position, ui::mf::ByPosition | ui::mf::Popup,
                   static_cast<std::uintptr_t>(archive), support::loadText(ids::LabelArchive));
    return 0;
}

// 0 means available and -1 means not. Rename needs exactly one item, View needs a single file
// entry and an existing viewer program, and Extract needs a first item that is not the parent
// entry; any command not listed is refused.
int ZipCommands::QueryCommand(std::uint32_t command) noexcept {
    const Pidl* first = m_items.empty() ? nullptr : m_items.front();
    switch (command) {
        case kOpen:
        case cmd::Copy:
        case cmd::Move:
        case cmd::Delete:
        case cmd::Properties:
        case cmd::NewFolder:
        case cmd::Find:
        case cmd::FindNext:
        case cmd::Comment:
        case cmd::TestArchive:
            return 0;
        case cmd::Rename:
            return m_items.size() == 1 ? 0 : -1;
        case cmd::Mail:
        case cmd::Infrared:
            return canSend(command) ? 0 : -1;
        case kView:
            return singleFileEntry() && fs::getAttributes(viewerProgram()) ? 0 : -1;
        case cmd::Extract:
            return first && !isParentEntry(*first) ? 0 : -1;
        default:
            return -1;
    }
}

// Resets the per-command state before each run and closes any progress window even when run fails.
// The result is 0 on success, and -1 on failure or while another command is running.
int ZipCommands::InvokeCommand(std::uint32_t command, const void* target, std::uint32_t) noexcept {
    if (g_busy > 0)
        return -1;
    ++g_busy;
    // Another program of the device (the explorer's options pages) may have changed them.
    processOptions() = ZipOptions::load();
    m_answers = {};
    m_cancelled = false;
    m_skipped.clear();
    const bool done = run(command, target);
    endProgress();
    --g_busy;
    return done ? 0 : -1;
}

// The object deletes itself here, so the caller must not use it after Release.
int ZipCommands::Release() noexcept {
    std::unique_ptr<ZipCommands> self(this);
    return 0;
}

bool ZipCommands::run(std::uint32_t command, const void* target) {
    const auto* targetItem = static_cast<const Pidl*>(target);
    switch (command) {
        case cmd::Copy:
        case cmd::Move: {
            const bool move = command == cmd::Move;
            if (!targetItem)
                return false;
            ZipArchive* targetArchive = archiveOf(*targetItem);
            const std::vector<Selected> selected = selection();
            // The target is outside any archive, so copy or move means extraction to its
            // file-system path.
            if (!targetArchive)
                return extract(selected, fullPathOf(*targetItem), move);
            const WString folder = innerPath(*targetItem);
            // No archive entries are selected, so the items are plain files to be added to the
            // target archive.
            if (selected.empty())
                return add(*targetArchive, folder, move);
            // Only the first selected entry's archive is compared with the target; a match makes
            // the move happen inside that archive.
            if (move && selected.front().archive == targetArchive)
                return moveWithin(*targetArchive, selected, folder);
            return transfer(selected, *targetArchive, folder, move);
        }
        case cmd::Delete:
            return deleteEntries(selection());
        case cmd::Rename:
            // For Rename, target holds the new name as a NUL-terminated string rather than an
            // item.
            return m_items.size() == 1 && target &&
                   rename(*m_items.front(), static_cast<const char16_t*>(target));
        // Without a target, the destination is asked on the owner window; a target inside an
        // archive makes Extract fail.
        case cmd::Extract:
            if (!targetItem)
                return extractTo(selection());
            return !archiveOf(*targetItem) && extract(selection(), fullPathOf(*targetItem), false);
        case cmd::AddToArchive:
            return addToArchive();
        case cmd::Comment: {
            const std::vector<Selected> selected = selection();
            // Comment and Test act only on the archive of the first selected entry.
            return !selected.empty() && editComment(*selected.front().archive);
        }
        case cmd::TestArchive: {
            const std::vector<Selected> selected = selection();
            return !selected.empty() && test(*selected.front().archive);
        }
        case cmd::NewFolder:
            return true;
        case cmd::Properties:
            return showZipProperties(m_host.ownerWindow(), m_items);
        case kOpen:
        case kView:
            return openEntry(command == kView);
        case cmd::Mail:
        case cmd::Infrared:
            return sendEntry(command);
        default:
            return false;
    }
}

// Skips null items, the parent entry and items that belong to no archive. The archive root and
// folders are flagged as folders, so entryNames takes everything below them.
std::vector<ZipCommands::Selected> ZipCommands::selection() const {
    std::vector<Selected> selected;
    for (const Pidl* item : m_items) {
        if (!item || isParentEntry(*item))
            continue;
        ZipArchive* archive = archiveOf(*item);
        if (!archive)
            continue;
        selected.push_back({archive, innerPath(*item), isArchiveRoot(*item) || isFolder(*item)});
    }
    return selected;
}

// Full paths of items that lie outside archives and in the file system; addToArchive takes these
// as its sources.
std::vector<WString> ZipCommands::fileSystemSources() const {
    std::vector<WString> sources;
    for (const Pidl* item : m_items) {
        if (item && pidl::isFileSystem(*item) && !isParentEntry(*item) && !archiveOf(*item))
            sources.push_back(fullPathOf(*item));
    }
    return sources;
}

// Names come only from the first selected entry's archive. An empty path takes every entry, and a
// file must match a whole name. A folder "docs" takes "docs\a.txt" but neither "docs" itself nor
// "docsx\b"; all comparisons ignore case.
std::vector<WString> ZipCommands::entryNames(const std::vector<Selected>& selected) const {
    std::vector<WString> names;
    if (selected.empty())
        return names;
    const ZipEntryList& entries = selected.front().archive->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WStringView name = entries.name(i);
        const bool wanted = std::any_of(selected.begin(), selected.end(), [&](const Selected& s) {
            if (s.path.empty())
                return true;
            if (!s.folder)
                return text::equalsNoCase(name, s.path);
            return name.size() > s.path.size() && name[s.path.size()] == u'\\' &&
                   text::startsWithNoCase(name, s.path);
        });
        if (wanted)
            names.emplace_back(name);
    }
    return names;
}

// Resets the counters, then shows a window only if some limit is exceeded: more than 131072 bytes,
// more than 5 items, an archive file over 262144 bytes, or over 64 entries. An archive file that
// is not found counts as size 0.
void ZipCommands::beginProgress(const ZipArchive& archive, std::uint64_t bytes, std::size_t items,
                                std::uint32_t status, std::uint32_t label) {
    m_total = bytes;
    m_done = 0;
    m_fileSize = 0;
    const std::uint64_t archiveSize = [&] {
        fs::FindData found;
        return fs::FileFinder::findFirst(archive.path(), found) ? found.size : std::uint64_t{0};
    }();
    if (bytes <= kProgressBytes && items <= kProgressItems && archiveSize <= 262144 &&
        archive.entries().size() <= 64) {
        return;
    }
    m_host.beginProgress(items > 1, bytes, support::loadText(status),
                         support::loadText(ids::LabelArchive), support::loadText(label));
    m_progressShown = true;
    if (auto* sink = m_host.copyLoop().progress()) {
        const WString name(fs::pathName(archive.path()));
        sink->send(pm::ProgressFirstLine, 0, reinterpret_cast<std::intptr_t>(name.c_str()));
    }
}

// Does nothing when no window was shown, and clears the flag in either case.
void ZipCommands::endProgress() {
    if (m_progressShown)
        m_host.endProgress();
    m_progressShown = false;
}

// Tells the user the text that matches the archive's last engine result.
void ZipCommands::showResult(const ZipArchive& archive, std::uint32_t caption) {
    m_host.inform(support::loadText(resultTextId(archive.result())), support::loadText(caption));
}

void ZipCommands::fail(std::uint32_t text, std::uint32_t caption) {
    m_host.inform(support::loadText(text), support::loadText(caption));
}

// Skipped when the command's options ask for no notifications.
void ZipCommands::notify(std::uint32_t change, WStringView path) {
    if (!(m_options & core::fileop::NoNotifications))
        m_host.copyLoop().notify(change, path);
}

// An empty folder notifies the archive file's own path; otherwise the inner folder is joined to
// the archive path.
void ZipCommands::changed(const ZipArchive& archive, WStringView folder) {
    notify(core::change::FolderContentsChanged,
           folder.empty() ? WString(archive.path()) : fs::joinPath(archive.path(), folder));
}

// Progress of both directions goes to progress, and existence questions go to overwrite. The
// comment event stores the archive comment, with null stored as empty; every other event is
// answered 0.
std::intptr_t ZipCommands::onEvent(int kind, char16_t* text, std::intptr_t value) {
    switch (kind) {
        case event::UnzipProgress:
        case event::ZipProgress:
            return progress(text, value);
        case event::UnzipExists:
        case event::ZipExists:
            return overwrite(text);
        case event::Comment:
            m_comment = text ? text : u"";
            return 0;
        default:
            return 0;
    }
}

// kCopiedEntries is recognised by pointer, and it adds value to m_done. A name with a size starts
// a file, and a name with 0 counts that file as done. With no name, value is the position within
// the current file: with a 100000-byte file, 50000 is sent (82768 < 100000) but 70000 is not. A
// true answer from the window sets m_cancelled, after which every report returns 1.
std::intptr_t ZipCommands::progress(const char16_t* name, std::intptr_t value) {
    auto* sink = m_progressShown ? m_host.copyLoop().progress() : nullptr;
    const auto send = [&](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        return sink && sink->send(message, wParam, lParam) != 0;
    };
    const auto count = static_cast<std::uint64_t>(value);
    bool stop = false;
    if (name == kCopiedEntries) {
        m_done += count;
        stop = send(pm::ProgressMainPos, static_cast<std::uintptr_t>(m_done), 0);
    } else if (name && count > 0) {
        m_fileSize = count;
        stop = send(pm::ProgressSecondLine, 0, reinterpret_cast<std::intptr_t>(name)) ||
               send(pm::ProgressOverallRange, m_fileSize > kSmallFile ? 0 : 100,
                    static_cast<std::intptr_t>(m_fileSize > kSmallFile ? m_fileSize : 100));
    } else if (name) {
        m_done += m_fileSize;
        stop = send(pm::ProgressMainPos, static_cast<std::uintptr_t>(m_done), 0);
        m_fileSize = 0;
    } else if (count + 32768 < m_fileSize) {
        stop = send(pm::ProgressOverallRange, static_cast<std::uintptr_t>(count),
                    static_cast<std::intptr_t>(m_fileSize)) ||
               send(pm::ProgressMainPos, static_cast<std::uintptr_t>(m_done + count), 0);
    }
    if (stop)
        m_cancelled = true;
    return m_cancelled ? 1 : 0;
}

// The answer comes from the first of these that applies: cancellation skips, a remembered Yes or
// No to all answers from memory, and otherwise the user is asked. To-all answers last only for
// this command, since InvokeCommand clears m_answers.
std::intptr_t ZipCommands::overwrite(const char16_t* path) {
    const WStringView shown(path ? path : u"");
    bool yes = false;
    if (m_cancelled) {
        yes = false;
    } else if (const auto remembered = m_answers.recall(core::confirm::Overwrite)) {
        yes = *remembered;
    } else {
        // A window asks with the archive's own question; the command line with its own.
        const ui::WindowHandle owner = m_host.ownerWindow();
        const core::Answer answer =
            owner != ui::kNoWindow ? askOverwrite(owner, shown)
                                   : m_host.copyLoop().confirm(core::confirm::Overwrite, shown, {});
        switch (answer) {
            case core::Answer::Yes:
                yes = true;
                break;
            case core::Answer::YesToAll:
                yes = true;
                m_answers.remember(core::confirm::Overwrite, true);
                break;
            case core::Answer::NoToAll:
                m_answers.remember(core::confirm::Overwrite, false);
                break;
            case core::Answer::Cancel:
                m_cancelled = true;
                break;
            case core::Answer::No:
                break;
        }
    }
    if (yes)
        return kAnswerOverwrite;
    // A kept file counts as done, and its entry stays in the archive.
    m_done += m_fileSize;
    // Names are recorded only for paths inside the running extraction's folder. For folder \Docs
    // and path \Docs\a\b.txt, the recorded name is m_extractPrefix followed by a\b.txt.
    if (!m_extractFolder.empty() && fs::isPathWithin(shown, m_extractFolder)) {
        WStringView relative = shown.substr(m_extractFolder.size());
        if (!relative.empty() && relative.front() == u'\\')
            relative.remove_prefix(1);
        m_skipped.push_back(m_extractPrefix + WString(relative));
    }
    return kAnswerSkip;
}

bool ZipCommands::extractTo(const std::vector<Selected>& selected) {
    const ui::WindowHandle owner = m_host.ownerWindow();
    if (owner == ui::kNoWindow || m_items.empty())
        return false;
    // The nearest existing folder of the item the command was given, else My Documents.
    ExtractChoice choice{fullPathOf(*m_items.front()), processOptions().unzipBits()};
    WString& folder = choice.destination;
    while (!folder.empty()) {
        const auto attributes = fs::getAttributes(folder);
        if (attributes && (*attributes & fs::attr::Directory))
            break;
        const std::size_t slash = folder.rfind(u'\\');
        if (slash == WString::npos || folder.size() == 1)
            folder.clear();
        else
            folder.resize(slash == 0 ? 1 : slash);
    }
    if (folder.empty()) {
        choice.destination =
            support::getSpecialFolderPath(support::folder::Personal).value_or(u"\\");
    }
    if (!askExtractTo(owner, choice))
        return false;
    return extract(selected, choice.destination, false, choice.bits);
}

bool ZipCommands::addToArchive() {
    const ui::WindowHandle owner = m_host.ownerWindow();
    const std::vector<WString> sources = fileSystemSources();
    if (owner == ui::kNoWindow || sources.empty())
        return false;
    // The one item's name, or the folder of several, with ".zip" for its extension.
    WString proposal = sources.size() == 1 ? sources.front() : fs::parentPath(sources.front());
    // Only a dot within the last component counts as the extension: \d\notes.txt gives
    // \d\notes.zip, while \d.x\file gives \d.x\file.zip.
    const std::size_t dot = proposal.rfind(u'.');
    const std::size_t slash = proposal.rfind(u'\\');
    if (dot != WString::npos && (slash == WString::npos || dot > slash))
        proposal.resize(dot);
    const ZipOptions& options = processOptions();
    AddChoice choice{proposal + u".zip", options.updateMode, options.compressLevel, {}};
    if (!askAddToArchive(owner, choice))
        return false;
    // When the archive file already exists, adding to it goes ahead only after the user agrees.
    if (fs::getAttributes(choice.archive) &&
        !m_host.ask(support::loadText(ids::ArchiveExists), support::loadText(ids::ZipperCaption))) {
        return false;
    }
    ZipArchive& archive = archiveList().lookup(choice.archive);
    const bool added = add(archive, {}, false, &choice);
    // The chosen password is wiped after the add, whatever its result.
    secureWipe(choice.password);
    return added;
}

// Asks only when there is an owner window and nothing was cancelled. The remember box starts from
// the archive's setting, and the typed password and choice are stored in the archive before true
// is returned.
bool ZipCommands::askPassword(ZipArchive& archive, std::span<char16_t> buffer) {
    const ui::WindowHandle owner = m_host.ownerWindow();
    if (owner == ui::kNoWindow || m_cancelled)
        return false;
    bool remember = archive.remembersPassword();
    if (!zip::askPassword(owner, buffer, remember))
        return false;
    archive.setPassword(buffer.data(), remember);
    return true;
}

ZShellFileOperation* makeZipCommands(ZWindowHandle owner, std::span<Pidl* const> items,
                                     std::uint32_t options) noexcept {
    return core::makeModuleCommands<ZipCommands>(owner, items, options);
}

}  // namespace zavro::zip
