/*
 * Enumerates the entries of one file-system folder one at a time, filtering them by an attribute
 * mask, by folder or file kind, by recycle-folder rules, by lower-cased wildcard patterns, by an
 * extension table or by a caller's callback. The constructor builds the folder path with a
 * trailing backslash, the exclusion mask and the pattern list, then calls Reset to start a search
 * over "path*". Next can first yield a parent item, then walks m_current through the finder,
 * passing each entry to accept and building items with makeItem. The flags PatternList,
 * ExtensionTable and Callback decide how the untyped m_filter is read, so they must match what the
 * caller passed.
 */
#include "FileSystemEnum.h"

#include <memory>

#include "ArchiveModule.h"
#include "FileItems.h"
#include "FileSystemFolder.h"
#include "core/Wildcard.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"
#include "support/SpecialFolders.h"

namespace zavro::core {

namespace {

using namespace shell::enumerate;

// The folder path, trailing backslash included, is cut to this many characters.
constexpr std::size_t kMaxFolderPath = 260;
constexpr WStringView kRecycleFolder = u"~Recycled";
constexpr WStringView kRecycleIndex = u"~Recycle.zrb";

using FilterCallback = int(const char16_t* folderPath, const fs::FindData* found, void* userData);

// The extension of a name, after its last dot; empty without one.
WStringView extensionOf(WStringView name) {
    const std::size_t dot = name.rfind(u'.');
    return dot == WStringView::npos ? WStringView() : name.substr(dot + 1);
}

// Scans rows until the first one whose used is false, comparing extensions without regard to case;
// a null table yields nullptr.
const shell::ExtensionRow* findExtension(const void* table, WStringView extension) {
    for (auto* row = static_cast<const shell::ExtensionRow*>(table); row && row->used; ++row) {
        if (text::equalsNoCase(extension, row->extension))
            return row;
    }
    return nullptr;
}

// The size test rejects anything that is not three characters, so "a.DLL" matches and "a.dlls"
// does not.
bool isLibraryFile(WStringView name) {
    const WStringView extension = extensionOf(name);
    return extension.size() == 3 &&
           (text::equalsNoCase(extension, u"dll") || text::equalsNoCase(extension, u"cpl") ||
            text::equalsNoCase(extension, u"drv"));
}

}  // namespace

FileSystemEnum::FileSystemEnum(Pidl* folder, std::uint32_t flags, void* filter, void* filterData)
    : m_folder(folder), m_flags(flags), m_filter(filter), m_filterData(filterData) {
    m_folderPath = fullPathOf(*folder);
    if (m_folderPath.empty() || m_folderPath.back() != u'\\')
        m_folderPath.push_back(u'\\');
    if (m_folderPath.size() > kMaxFolderPath)
        m_folderPath.resize(kMaxFolderPath);
    // All bits of NoFilter must be set to skip the exclusion mask; otherwise each attribute the
    // flags do not ask for is added to m_exclude.
    if ((flags & NoFilter) != NoFilter) {
        const WString& network = support::networkFolderPath();
        // ROM entries stay hidden unless Rom is asked for or the folder lies under the network
        // folder path.
        if (!(flags & Rom) && !text::startsWithNoCase(m_folderPath, network)) {
            m_exclude |= fs::attr::InRom | pidl::RomModule;
        }
        if (!(flags & ReadOnly))
            m_exclude |= fs::attr::ReadOnly;
        if (!(flags & Hidden))
            m_exclude |= fs::attr::Hidden;
        if (!(flags & System))
            m_exclude |= fs::attr::System;
        if (!(flags & Folders))
            m_exclude |= fs::attr::Directory;
    }
    // With Folders but not Files, accept keeps a plain file only when it is in the extension table
    // or counts as an archive.
    m_foldersOnly = (flags & Folders) && !(flags & Files);
    m_archivesInFoldersOnly =
        (flags & Folders) && (flags & ArchivesAsFolders) && archiveModule().isInstalled();
    const char16_t* display =
        folder->folder->GetItemText(folder, shell::itemText::DisplayName, nullptr, 0);
    // The folder counts as the recycle folder only when it is hidden and its display name is
    // "~Recycled"; accept and makeItem both depend on this.
    m_recycleFolder = (folder->attributes & fs::attr::Hidden) && display &&
                      text::equalsNoCase(display, kRecycleFolder);
    // The list is null-terminated strings back to back, ended by an empty one: "*.txt\0*.doc\0\0"
    // gives two patterns.
    if ((flags & PatternList) && m_filter) {
        // The list is lower-cased in place, as callers expect.
        for (auto* pattern = static_cast<char16_t*>(m_filter); *pattern;) {
            WStringView view(pattern);
            for (std::size_t i = 0; i < view.size(); ++i)
                pattern[i] = text::toLower(pattern[i]);
            m_patterns.emplace_back(view);
            pattern += view.size() + 1;
        }
    }
    // Consumed by the first call to Next.
    m_parentPending = flags & ParentItem;
    Reset();
}

// Returns 0 when a search could be started and -1 when nothing was found or the folder could not
// be read.
int FileSystemEnum::Reset() noexcept {
    m_search = fs::FileFinder::findFirst(m_folderPath + u"*", m_current);
    return m_search ? 0 : -1;
}

// Returns 1 to keep, 0 to skip and -1 to end the whole enumeration.
int FileSystemEnum::accept(const fs::FindData& found) const {
    const std::uint32_t attributes = found.attributes;
    const bool directory = attributes & fs::attr::Directory;
    // With Hidden excluded but Directory not, a hidden folder is still kept while a hidden file is
    // dropped.
    if (m_exclude & attributes) {
        // A folder is only kept out by the mask's own folder bit.
        if (!(directory && !(m_exclude & fs::attr::Directory)))
            return 0;
    }
    if (directory) {
        if ((attributes & fs::attr::Hidden) && text::equalsNoCase(found.name, kRecycleFolder))
            return 0;
    } else if (m_foldersOnly) {
        const bool inTable = (m_flags & ExtensionTable) &&
                             findExtension(m_filter, extensionOf(found.name)) != nullptr;
        // Any extension starting with "zip", in any case, counts as an archive, but never inside
        // the recycle folder.
        const bool archive = m_archivesInFoldersOnly && !m_recycleFolder &&
                             text::startsWithNoCase(extensionOf(found.name), u"zip");
        if (!inTable && !archive)
            return 0;
    } else {
        if (m_recycleFolder && text::equalsNoCase(found.name, kRecycleIndex))
            return 0;
        // Library files are shown only when hidden entries are asked for.
        if (!(m_flags & Hidden) && isLibraryFile(found.name))
            return 0;
        if (!m_patterns.empty()) {
            bool matched = false;
            for (const WString& pattern : m_patterns)
                matched = matched || matchesPattern(pattern, found.name);
            if (!matched)
                return 0;
        }
    }
    // The callback sees only entries that passed every other test; -1 stops the enumeration, 0
    // skips the entry and any other value keeps it.
    if ((m_flags & Callback) && m_filter) {
        const int verdict =
            reinterpret_cast<FilterCallback*>(m_filter)(m_folderPath.c_str(), &found, m_filterData);
        if (verdict == -1)
            return -1;
        if (verdict == 0)
            return 0;
    }
    return 1;
}

Pidl* FileSystemEnum::makeItem(const fs::FindData& found) const {
    // With FullPaths the item's name is the folder path plus the entry name; otherwise it is the
    // bare name.
    const bool fullPath = m_flags & FullPaths;
    const WString name = fullPath ? m_folderPath + found.name : found.name;
    FilePidl* item = makeFileItem({name, &found, m_folder, fullPath, false});
    if (!item)
        return nullptr;
    if (m_recycleFolder)
        item->attributes |= pidl::RecycleItem;
    if (m_flags & ExtensionTable) {
        // The table's icon is applied only to files, never to folders.
        if (const auto* row = findExtension(m_filter, extensionOf(found.name));
            row && !(found.attributes & fs::attr::Directory)) {
            item->iconIndex = row->iconIndex;
            item->attributes |= pidl::FixedIcon;
        }
    }
    item->iconBase = m_folder->iconBase;
    return item;
}

// The count is ignored: each call yields at most one item, returning 0 with it and -1 at the end
// or on failure.
int FileSystemEnum::Next(std::uint32_t, Pidl** out, std::uint32_t* fetched) noexcept {
    if (fetched)
        *fetched = 0;
    if (out)
        *out = nullptr;
    if (m_parentPending) {
        m_parentPending = false;
        // The parent item is made only when files are listed and the folder is not a root;
        // otherwise the pending flag is just cleared.
        if ((m_flags & Files) && !(m_folder->kind & pidl::Root)) {
            Pidl* parent = makeParentItem(m_folder, m_flags & FullPaths);
            if (!parent)
                return -1;
            *out = parent;
            if (fetched)
                *fetched = 1;
            return 0;
        }
    }
    while (m_search) {
        const int verdict = accept(m_current);
        if (verdict < 0) {
            m_search.reset();
            return -1;
        }
        // The item is built before findNext, because findNext overwrites m_current.
        Pidl* item = verdict > 0 ? makeItem(m_current) : nullptr;
        if (!m_search->findNext(m_current))
            m_search.reset();
        // Entries that were skipped, or whose item could not be built, make the loop go on to the
        // next one.
        if (item) {
            *out = item;
            if (fetched)
                *fetched = 1;
            return 0;
        }
    }
    return -1;
}

// Each skipped item is built and then freed; -1 means the enumeration ended before count items.
int FileSystemEnum::Skip(std::uint32_t count) noexcept {
    for (std::uint32_t i = 0; i < count; ++i) {
        Pidl* item = nullptr;
        if (Next(1, &item, nullptr) != 0)
            return -1;
        freeItem(item);
    }
    return 0;
}

// Deletes this object, so the caller must not touch it afterwards.
int FileSystemEnum::Release() noexcept {
    // The enumerator was made by EnumItems with std::make_unique and handed over.
    std::unique_ptr<FileSystemEnum> self(this);
    return 0;
}

}  // namespace zavro::core
