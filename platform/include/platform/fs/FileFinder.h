#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// Find-first/next over a device folder. A listing is taken whole when the search starts and
// comes back in a fixed order: by name without regard to case, with the mount points of the
// folder merged in (a mount hides a host item of the same name). "." and ".." never appear.
namespace zavro::fs {

struct FindData {
    std::uint32_t attributes = 0;
    sys::FileTime creationTime;
    sys::FileTime lastAccessTime;
    sys::FileTime lastWriteTime;
    std::uint64_t size = 0;
    WString name;
};

class FileFinder {
public:
    // Starts a search for "\Folder\pattern" (wildcards in the last component only) and fills
    // the first match. On failure returns nothing and sets the thread's last error:
    // err::PathNotFound for a missing folder, err::FileNotFound when nothing matches.
    [[nodiscard]] static std::unique_ptr<FileFinder> findFirst(WStringView pattern, FindData& data);

    // Fills the next match; at the end returns false with the last error err::NoMoreFiles.
    bool findNext(FindData& data);

    // The whole matching listing of a folder, in the order findFirst/findNext give it.
    [[nodiscard]] static Result<std::vector<FindData>> list(WStringView folder,
                                                            WStringView pattern = u"*");

    // The same items in the same order, described by name and kind (folder, link) alone, without
    // asking the host about each item: no sizes, times or other attributes.
    [[nodiscard]] static Result<std::vector<FindData>> listNames(WStringView folder);

    // A folder's items by name and kind alone, in no particular order: what a walk that looks
    // at names needs, without asking the host about each item. Mount points come first.
    struct Entry {
        WString name;
        bool folder = false;
        bool link = false;  // a symbolic link: `folder` says what it leads to
    };
    [[nodiscard]] static Result<std::vector<Entry>> entries(WStringView folder);

    struct Listing {
        std::vector<FindData> items;
    };
    explicit FileFinder(Listing listing) : m_items(std::move(listing.items)) {}

private:
    std::vector<FindData> m_items;
    std::size_t m_next = 0;
};

// The platform's wildcard match, without regard to case: "*" any run, "?" one character, and a
// trailing ".*" also matches a name without an extension (so "*.*" matches every name).
[[nodiscard]] bool matchesWildcard(WStringView pattern, WStringView name) noexcept;

}  // namespace zavro::fs
