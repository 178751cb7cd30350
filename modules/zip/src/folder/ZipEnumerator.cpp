/*
 * Lists one folder of an archive for the shell, one item per call of Next, from the archive's
 * cached entry list. The constructor turns the folder path into a prefix. nextItem walks the
 * entries from m_cursor, keeps those under the prefix, and reduces each to its first path
 * component, so deeper entries yield their top subfolder only once, tracked by upper-cased name in
 * m_seenFolders. Reset rewinds the cursor and forgets the seen folders, but does not make ".." due
 * again.
 */
#include "ZipEnumerator.h"

#include <memory>

#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"

namespace zavro::zip {

namespace {

using namespace shell::enumerate;

bool foldersOnly(std::uint32_t flags) noexcept {
    return (flags & Folders) && !(flags & Files);
}

}  // namespace

ZipEnumerator::ZipEnumerator(Pidl* folder, std::uint32_t flags, ZipArchive& archive,
                             WString folderPath)
    : m_folder(folder),
      m_flags(flags),
      m_archive(archive),
      m_prefix(folderPath.empty() ? WString() : std::move(folderPath) + u'\\'),
      m_parentDue((flags & Files) && (flags & ParentItem)) {}

int ZipEnumerator::Reset() noexcept {
    m_cursor = 0;
    m_seenFolders.clear();
    return 0;
}

// Hands out at most one item, whatever count asks for; -1 means there is no output pointer or no
// more items.
int ZipEnumerator::Next(std::uint32_t, Pidl** item, std::uint32_t* fetched) noexcept {
    if (fetched)
        *fetched = 0;
    if (!item)
        return -1;
    *item = nullptr;
    if (m_parentDue) {
        m_parentDue = false;
        *item = makeEntryItem(u"..", kParentAttributes, {}, m_folder, &m_archive);
    } else {
        *item = nextItem();
    }
    if (!*item)
        return -1;
    if (fetched)
        *fetched = 1;
    return 0;
}

ZipItem* ZipEnumerator::nextItem() noexcept {
    const ZipEntryList& entries = m_archive.entries();
    while (m_cursor < entries.size()) {
        const std::size_t index = m_cursor++;
        WStringView name = entries.name(index);
        if (!m_prefix.empty()) {
            if (!text::startsWithNoCase(name, m_prefix))
                continue;
            name.remove_prefix(m_prefix.size());
        }
        if (name.empty())
            continue;  // the folder's own directory entry
        const std::size_t slash = name.find(u'\\');
        if (slash != WStringView::npos) {
            const WStringView folder = name.substr(0, slash);
            // Case is folded, so "Docs\a" and "DOCS\b" give a single folder, named with the case
            // of the first entry met.
            if (!m_seenFolders.insert(text::toUpper(folder)).second)
                continue;
            ZipItem* item = makeEntryItem(folder, fs::attr::Directory, entries.facts(index),
                                          m_folder, &m_archive);
            // When only folders are listed, each one gets the folder icon index here.
            if (item && foldersOnly(m_flags))
                item->iconIndex = pidl::icon::Folder;
            return item;
        }
        if (foldersOnly(m_flags))
            continue;
        return makeEntryItem(name, 0, entries.facts(index), m_folder, &m_archive);
    }
    return nullptr;
}

int ZipEnumerator::Release() noexcept {
    // The first call deletes the object; no count of references is kept.
    std::unique_ptr<ZipEnumerator> self(this);
    return 0;
}

}  // namespace zavro::zip
