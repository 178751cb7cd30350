#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/WString.h"

// A short named list of folders kept in the registry: the bookmarks, the send-to targets and the
// network paths. Stored as "Count" and "Path%d", "Name%d", "Flag%d" for each entry.
namespace zavro::explorer {

inline constexpr std::size_t kMaxFolderListLength = 14;
inline constexpr std::size_t kMaxFolderText = 259;

struct FolderEntry {
    WString path;
    WString name;
    WString flags = u"FFFFF";  // "F" off, "T" on; position 1 marks a send-to shortcut target

    [[nodiscard]] bool sendsShortcut() const noexcept {
        return flags.size() > 1 && flags[1] == u'T';
    }
    void setSendsShortcut(bool on);
};

// A path as a list keeps it: one trailing backslash goes, unless it ends in two.
[[nodiscard]] WString folderListPath(WStringView path);

class FolderList {
public:
    enum class Kind { Bookmarks, SendTo, NetPaths };

    // The list of that kind as stored, or its defaults when its key cannot be opened.
    [[nodiscard]] static FolderList load(Kind kind);

    // Rewrites the whole list; a key that cannot be made leaves the registry as it was.
    bool save() const;
    // Moves or adds an entry to the front, dropping the last ones beyond the maximum length.
    void addToFront(FolderEntry entry);

    [[nodiscard]] std::vector<FolderEntry>& entries() noexcept { return m_entries; }
    [[nodiscard]] const std::vector<FolderEntry>& entries() const noexcept { return m_entries; }

private:
    explicit FolderList(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    std::vector<FolderEntry> m_entries;
};

}  // namespace zavro::explorer
