/*
 * Loads, saves and edits the folder lists kept under LocalMachine, one key per kind. Loading caps
 * the stored count, skips empty or too long paths and pads flags, while saving rewrites every
 * entry at its index. addToFront keeps paths unique without regard to case and the list within
 * kMaxFolderListLength. Paths pass through folderListPath on load and on add, so stored and new
 * paths compare alike.
 */
#include "FolderList.h"

#include <algorithm>

#include "ExplorerIds.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

using registry::RootKey;

constexpr WStringView kMyDocuments = u"My Documents";

WStringView keyOf(FolderList::Kind kind) {
    switch (kind) {
        case FolderList::Kind::Bookmarks:
            return u"Software\\ZAVRO\\Explorer\\OptionsBookmarks";
        case FolderList::Kind::SendTo:
            return u"Software\\ZAVRO\\Explorer\\OptionsSendTo";
        case FolderList::Kind::NetPaths:
            // NetPaths falls through to its key under the Shell settings.
            break;
    }
    return u"Software\\ZAVRO\\Shell\\NetPaths";
}

WString slot(WStringView name, std::size_t index) {
    // Example: "Path" and 3 give "Path3".
    return text::format(u"%s%u", WString(name).c_str(), static_cast<unsigned>(index));
}

// A flag string shorter than its positions has the missing ones off.
WString normalFlags(WString flags) {
    // Example: "T" becomes "TFFFF"; strings of five or more stay as they are.
    if (flags.size() < 5)
        flags.append(5 - flags.size(), u'F');
    return flags;
}

}  // namespace

void FolderEntry::setSendsShortcut(bool on) {
    // Padding first makes sure position 1 exists.
    flags = normalFlags(std::move(flags));
    flags[1] = on ? u'T' : u'F';
}

WString folderListPath(WStringView path) {
    // Example: "\Temp\" becomes "\Temp"; a lone "\" stays, having size 1, and so does a path
    // ending in two backslashes.
    if (path.size() > 1 && path.ends_with(u'\\') && !path.ends_with(u"\\\\"))
        path.remove_suffix(1);
    return WString(path);
}

FolderList FolderList::load(Kind kind) {
    FolderList list(kind);
    auto key = registry::openKey(RootKey::LocalMachine, keyOf(kind));
    // Without a key, NetPaths is empty and the other kinds get My Documents and the Start Menu,
    // the latter marked as a shortcut target only for SendTo.
    if (!key) {
        if (kind == Kind::NetPaths)
            return list;
        const WString documents =
            support::getSpecialFolderPath(support::folder::Personal).value_or(u"\\My Documents");
        const WString startMenu =
            support::getSpecialFolderPath(support::folder::StartMenu).value_or(u"\\Windows");
        list.m_entries.push_back({documents, WString(kMyDocuments)});
        FolderEntry start{startMenu,
                          support::loadText(kind == Kind::Bookmarks ? strings::StartMenuBookmark
                                                                    : strings::StartMenuShortcut)};
        start.setSendsShortcut(kind == Kind::SendTo);
        list.m_entries.push_back(std::move(start));
        return list;
    }
    // "Count" is stored data: no more than the list can hold is read.
    const std::size_t count = std::min<std::size_t>(registry::readDword(*key, u"Count").value_or(0),
                                                    kMaxFolderListLength);
    for (std::size_t index = 0; index < count; ++index) {
        const auto path = registry::readString(*key, slot(u"Path", index));
        // Skipped slots drop out, so the next save numbers the remaining entries from 0.
        if (!path || path->empty() || path->size() > kMaxFolderText)
            continue;
        FolderEntry entry{folderListPath(*path),
                          registry::readString(*key, slot(u"Name", index)).value_or(WString())};
        // A name longer than kMaxFolderText is cut to it.
        entry.name.resize(std::min(entry.name.size(), kMaxFolderText));
        entry.flags = normalFlags(registry::readString(*key, slot(u"Flag", index)).value_or(u""));
        list.m_entries.push_back(std::move(entry));
    }
    return list;
}

bool FolderList::save() const {
    auto created = registry::createKey(RootKey::LocalMachine, keyOf(m_kind));
    if (!created)
        return false;
    const registry::Key& key = created->key;
    // Count goes first. Because `saved` comes last in each chain, an earlier failure still lets
    // later entries be written, while within one entry a failed write skips the rest of it. Slots
    // beyond a shorter list remain, but load reads only up to Count.
    bool saved =
        registry::writeDword(key, u"Count", static_cast<std::uint32_t>(m_entries.size())).ok();
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const FolderEntry& entry = m_entries[index];
        saved = registry::writeString(key, slot(u"Path", index), entry.path).ok() &&
                registry::writeString(key, slot(u"Name", index), entry.name).ok() &&
                registry::writeString(key, slot(u"Flag", index), normalFlags(entry.flags)).ok() &&
                saved;
    }
    return saved;
}

void FolderList::addToFront(FolderEntry entry) {
    entry.path = folderListPath(entry.path);
    // A path already present in any case is removed first, so adding it again moves it to the
    // front.
    std::erase_if(m_entries, [&](const FolderEntry& each) {
        return text::equalsNoCase(each.path, entry.path);
    });
    m_entries.insert(m_entries.begin(), std::move(entry));
    // Only the entries past the maximum, at the end, are dropped.
    if (m_entries.size() > kMaxFolderListLength)
        m_entries.resize(kMaxFolderListLength);
}

}  // namespace zavro::explorer
